#version 330 core
#include <gbuffer.glsl>
#include <light.glsl>

in vec3 fPosition;
in vec3 fParams;
in vec3 fColour;
in vec3 fAxis;

// A point light with range fParams.x.
void main()
{
    Surface s;
    if (!readSurface(s))
        discard;
    vec3 toLight = fPosition - s.position;
    float d = length(toLight);
    float a = attenuation(d, fParams.x);
    if (a <= 0.0)
        discard;
    outLight = vec4(shade(s, toLight / d, fColour * a), 0.0);
}
