#version 330 core
#include <gbuffer.glsl>
#include <light.glsl>

in vec3 fPosition;
in vec3 fParams;
in vec3 fColour;
in vec3 fAxis;

// A distant light: fPosition is the eye-space direction towards it.
void main()
{
    Surface s;
    if (!readSurface(s))
        discard;
    outLight = vec4(shade(s, normalize(fPosition), fColour), 0.0);
}
