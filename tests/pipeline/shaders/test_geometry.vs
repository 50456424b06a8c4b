#version 330 core
// The test scene's surfaces: eye-space normal for the G-buffer.

uniform mat4 ModelViewProjectionMatrix;
uniform mat3 NormalMatrix;

in vec3 POSITION;
in vec3 NORMAL;
out vec3 eyeNormal;

void main()
{
    eyeNormal = NormalMatrix * NORMAL;
    gl_Position = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
}
