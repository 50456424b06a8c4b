#version 330 core
in vec3 POSITION;
uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec2 viewport;

void main()
{
    vec4 eye = ModelViewMatrix * vec4(POSITION, 1.0);
    gl_Position = ProjectionMatrix * eye;
    gl_PointSize = clamp(0.1 * ProjectionMatrix[1][1] / max(-eye.z, 0.1) / viewport.y * 0.5, 1.0, 16.0);
}
