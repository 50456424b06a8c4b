#version 330 core
#define LIGHT_FRAGMENT
#include <gbuffer.glsl>
#include <lighting.glsl>

// The same light from everywhere: the surface colour times the light.
void main()
{
    Surface s;
    if (!readSurface(s))
        discard;
    fragColour = vec4(s.albedo * colour, 0.0);
}
