#version 330 core
#define LIGHT_FRAGMENT
#include <gbuffer.glsl>
#include <lighting.glsl>

void main()
{
    Surface s;
    if (!readGeometry(s))
        discard;
    vec3 toLight = position - s.position;
    float dist = length(toLight);
    float reach = rangeFalloff(dist, parameters.x);
    if (reach <= 0.0)
        discard;
    readColour(s);
    fragColour = vec4(shade(s, toLight / max(dist, 1.0e-4), colour) * reach, 0.0);
}
