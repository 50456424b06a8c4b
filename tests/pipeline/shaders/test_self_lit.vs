#version 330 core
// The test scene's self-lit surfaces: positions only.

uniform mat4 ModelViewProjectionMatrix;

in vec3 POSITION;

void main()
{
    gl_Position = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
}
