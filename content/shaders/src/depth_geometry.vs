#version 330 core
in vec3 POSITION;
uniform mat4 ModelViewProjectionMatrix;

void main()
{
    gl_Position = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
}
