#version 330 core
// Depth only, with the cut-out's holes left open.
uniform sampler2D diffuse;
in vec2 vUV;

void main()
{
    if (texture(diffuse, vUV).a < 0.5)
        discard;
}
