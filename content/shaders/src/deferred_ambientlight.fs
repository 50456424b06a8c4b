#version 330 core
#include <gbuffer.glsl>
#include <light.glsl>

in vec3 fPosition;
in vec3 fParams;
in vec3 fColour;
in vec3 fAxis;

// Light from everywhere: the surface colour, a little brighter where it faces up.
void main()
{
    Surface s;
    if (!readSurface(s))
        discard;
    float sky = 0.75 + 0.25 * s.normal.y;
    outLight = vec4(s.albedo * fColour * sky, 0.0);
}
