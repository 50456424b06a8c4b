#version 330 core
#define LIGHT_FRAGMENT
#include <gbuffer.glsl>
#include <lighting.glsl>

// POSITION is the unit direction towards the light, in eye space.
void main()
{
    Surface s;
    if (!readSurface(s))
        discard;
    fragColour = vec4(shade(s, normalize(position), colour), 0.0);
}
