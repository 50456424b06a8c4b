#version 330 core
in vec2 POSITION;
in vec2 TEXCOORD;
uniform mat4 ProjectionMatrix;
uniform mat4 ModelViewMatrix;
out vec2 vUV;

void main()
{
    vUV = TEXCOORD;
    gl_Position = ProjectionMatrix * ModelViewMatrix * vec4(POSITION, 0.0, 1.0);
}
