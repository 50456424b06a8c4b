// Fragment stage of the water planes: their textures and the flowing ripples they share.
// The including program's main writes the G-buffer.
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

uniform sampler2D diffuse;
uniform sampler2D bumpmap;
uniform sampler2D flow;
uniform sampler2D foam;
uniform float time;

// Two bump layers advected along the flow map, half a cycle apart and cross-faded, so
// the ripples travel without ever stretching too far.
vec3 flowingBump(sampler2D bumps, sampler2D flowMap, vec2 uv, float t)
{
    vec2 dir = texture(flowMap, uv * 0.25).rg * 2.0 - 1.0;
    float phase0 = fract(t), phase1 = fract(t + 0.5);
    vec3 a = texture(bumps, uv + dir * phase0 * 0.6).rgb;
    vec3 b = texture(bumps, uv * 1.3 + dir * phase1 * 0.6).rgb;
    return mix(a, b, abs(phase0 - 0.5) * 2.0);
}
