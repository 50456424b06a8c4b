#version 330 core
in vec4 POSITION;
uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec2 viewport;
uniform float projCoeffs[5];
out float vAge;
out vec3 vEye;

void main()
{
    vec4 eye = ModelViewMatrix * vec4(POSITION.xyz, 1.0);
    vEye = eye.xyz;
    vAge = POSITION.w;
    gl_Position = ProjectionMatrix * eye;
    gl_PointSize = clamp(0.1 * ProjectionMatrix[1][1] / max(-eye.z, 0.1) / viewport.y * 0.5, 1.0, 32.0);
}
