#version 330 core
// Depth only, except where the surface texture ("diffuse") is transparent: there the
// light passes.

uniform sampler2D diffuse;

in vec2 vUV;

void main()
{
    if (texture(diffuse, vUV).a < 0.5)
        discard;
}
