#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

// Rirazo's painted river: the painting that the distortion pass keeps flowing, over
// the river bed, with ripples and foam.
uniform sampler2D base;
uniform sampler2D diffuse;
uniform sampler2D bumpmap;
uniform sampler2D flow;
uniform sampler2D foam;
uniform float time;
uniform float height;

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

void main()
{
    vec3 n = bumpedNormal(flowingBump(bumpmap, flow, vUV * 3.0, time));
    vec3 painted = texture(diffuse, vUV).rgb;
    vec3 bed = texture(base, vUV * 4.0).rgb;
    float froth = texture(foam, vUV * 4.0 + vec2(0.0, time * 0.5)).r * smoothstep(0.8, 1.0, 1.0 - vUV.y) * clamp(height / 6.0, 0.0, 1.0);
    vec3 colour = mix(bed * 0.4 + painted * 0.8, vec3(0.95), froth);
    writeGBuffer(colour, 0.8, n);
}
