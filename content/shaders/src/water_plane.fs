#version 330 core
#include <water_plane_fragment.glsl>

// Rudu's water, blended over the river bed: flowing ripples, a hint of the painted
// decoration drifting in it, and foam streaks where the flow is fast, along the banks and
// below the fall at the upstream end. The plane's u runs -0.5 to 0.5 across the river
// (20 units), v one unit per 20 units downstream to upstream.
void main()
{
    vec2 uv = vUV * vec2(6.0, 10.0);
    vec3 n = bumpedNormal(flowingBump(bumpmap, flow, uv, time * 4.0));
    float speed = length(texture(flow, uv * 0.25).rg * 2.0 - 1.0);
    float bank = 1.0 - smoothstep(0.0, 0.08, 0.5 - abs(vUV.x));
    float fall = smoothstep(2.1, 2.6, vUV.y);
    float churn = clamp(smoothstep(0.3, 0.8, speed) * 0.7 + bank + fall, 0.0, 1.0);
    float streaks = texture(foam, vUV * vec2(8.0, 3.0) + vec2(0.0, time * 4.0)).r;
    float froth = smoothstep(0.3, 0.7, streaks * churn);
    vec4 painted = texture(diffuse, uv * 0.5 + vec2(0.0, time));
    vec3 colour = mix(vec3(0.06, 0.2, 0.24), painted.rgb, painted.a * 0.25);
    colour = mix(colour, vec3(0.92, 0.95, 0.95), froth);
    writeGBufferBlended(colour, 0.9, n, 0.6 + 0.38 * froth);
}
