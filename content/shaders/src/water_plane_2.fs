#version 330 core
// Rirazo's painted river: the painting that the distortion pass keeps flowing, over
// the river bed, with ripples and foam. The bed's sampler is declared first, so that it
// takes the first unit.
uniform sampler2D base;
#include <water_plane_fragment.glsl>

uniform float height;

void main()
{
    vec3 n = bumpedNormal(flowingBump(bumpmap, flow, vUV * 3.0, time));
    vec3 painted = texture(diffuse, vUV).rgb;
    vec3 bed = texture(base, vUV * 4.0).rgb;
    float froth = texture(foam, vUV * 4.0 + vec2(0.0, time * 0.5)).r * smoothstep(0.8, 1.0, 1.0 - vUV.y) * clamp(height / 6.0, 0.0, 1.0);
    // The painting carries the colour; the lamps above would burn it white with much of
    // a shine, so the water only glints.
    vec3 colour = mix(bed * 0.2 + painted * 0.7, vec3(0.95), froth);
    writeGBuffer(colour, 0.3, n);
}
