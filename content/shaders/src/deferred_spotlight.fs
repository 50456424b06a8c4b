#version 330 core
#define LIGHT_FRAGMENT
#include <gbuffer.glsl>
#include <lighting.glsl>

// NORMAL = (cone angle, edge angle, range) in degrees: full brightness inside half the
// cone less the edge, fading to nothing at half the cone. TEXCOORD is the light axis.
void main()
{
    Surface s;
    if (!readGeometry(s))
        discard;
    vec3 toLight = position - s.position;
    float dist = length(toLight);
    vec3 direction = toLight / max(dist, 1.0e-4);
    float halfCone = radians(0.5 * parameters.x);
    float inner = cos(max(halfCone - radians(parameters.y), 0.0));
    float outer = cos(halfCone);
    float cone = smoothstep(outer, max(inner, outer + 1.0e-4), dot(-direction, normalize(axis)));
    float reach = rangeFalloff(dist, parameters.z) * cone;
    if (reach <= 0.0)
        discard;
    readColour(s);
    fragColour = vec4(shade(s, direction, colour) * reach, 0.0);
}
