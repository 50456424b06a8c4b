#version 330 core
in vec3 POSITION;
in vec3 NORMAL;
uniform mat4 ModelViewMatrix;
uniform mat4 ModelViewProjectionMatrix;
uniform vec2 viewport;
out vec3 vEye;
out vec2 vPaint;

// Rose particles: points sized by distance; life and inverse mass carry the painting
// coordinates of the outline point each one rose from.
void main()
{
    vEye = (ModelViewMatrix * vec4(POSITION, 1.0)).xyz;
    vPaint = NORMAL.yz;
    gl_Position = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
    gl_PointSize = clamp(NORMAL.x * 0.35 / max(-vEye.z, 0.1) / viewport.y, 0.0, 64.0);
}
