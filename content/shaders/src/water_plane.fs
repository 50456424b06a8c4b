#version 330 core
#include <water_plane_fragment.glsl>

// Rudu's water, blended over the river bed: flowing ripples, a hint of the painted
// decoration drifting in it, and foam where the flow is fast.
void main()
{
    vec2 uv = vUV * vec2(1.0, 3.0);
    vec3 n = bumpedNormal(flowingBump(bumpmap, flow, uv, time * 4.0));
    float speed = length(texture(flow, uv * 0.25).rg * 2.0 - 1.0);
    float froth = texture(foam, uv * 2.0 + vec2(0.0, time * 2.0)).r * smoothstep(0.4, 0.9, speed);
    vec4 painted = texture(diffuse, uv * 0.5 + vec2(0.0, time));
    vec3 colour = mix(vec3(0.05, 0.16, 0.2), painted.rgb, painted.a * 0.25);
    colour = mix(colour, vec3(0.9), froth);
    writeGBufferBlended(colour, 0.9, n, 0.55 + 0.4 * froth);
}
