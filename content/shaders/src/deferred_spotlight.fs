#version 330 core
#include <gbuffer.glsl>
#include <light.glsl>

in vec3 fPosition;
in vec3 fParams;
in vec3 fColour;
in vec3 fAxis;

// A spot light: fParams = (cone angle, edge angle, range), fAxis its eye-space axis.
void main()
{
    Surface s;
    if (!readSurface(s))
        discard;
    vec3 toLight = fPosition - s.position;
    float d = length(toLight);
    vec3 l = toLight / d;
    float cosAngle = dot(-l, normalize(fAxis));
    float outer = cos(fParams.x * 0.5 + fParams.y), inner = cos(fParams.x * 0.5);
    float cone = smoothstep(outer, max(inner, outer + 1e-3), cosAngle);
    float a = attenuation(d, fParams.z) * cone;
    if (a <= 0.0)
        discard;
    outLight = vec4(shade(s, l, fColour * a), 0.0);
}
