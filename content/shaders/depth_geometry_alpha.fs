#version 330 core
// Depth only, except where the surface texture ("diffuse") is transparent: there the
// light passes.

uniform sampler2D diffuse;

in vec2 uv;

void main()
{
    if (texture(diffuse, uv).a < 0.5)
        discard;
}
