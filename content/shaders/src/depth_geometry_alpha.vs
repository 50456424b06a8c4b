#version 330 core
in vec3 POSITION;
in vec2 TEXCOORD;
uniform mat4 ModelViewProjectionMatrix;
out vec2 vUV;

void main()
{
    vUV = TEXCOORD;
    gl_Position = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
}
