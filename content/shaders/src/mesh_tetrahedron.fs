#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
// The iron tetrahedron: plates of polished iron, the water's flow drifting in their
// grain, each set in a raised brass frame that catches the lamps.

uniform sampler2D diffuse;
uniform sampler2D specular;
uniform sampler2D bumpmap;
uniform sampler2D flow;

in vec3 vEdge;

const vec3 brass = vec3(0.86, 0.63, 0.3);

void main()
{
    vec2 drift = texture(flow, vUV * 0.5).rg * 0.1;
    vec2 at = vUV * 2.0 + drift;
    float edge = min(min(vEdge.x, vEdge.y), vEdge.z);
    float frame = 1.0 - smoothstep(0.05, 0.08, edge);
    // The frame's bevel: its normal leans outwards across the edge.
    float bevel = frame * (1.0 - smoothstep(0.0, 0.05, edge));
    vec3 bump = texture(bumpmap, at).rgb;
    bump = mix(bump, vec3(0.5, 0.5 + 0.35 * bevel, 1.0), frame);
    vec3 iron = texture(diffuse, at).rgb * 1.8 + vec3(0.05, 0.06, 0.07);
    vec3 colour = mix(iron, brass, frame);
    float shine = mix(0.35 + 0.65 * texture(specular, at).r, 0.95, frame);
    writeGBuffer(colour, shine, bumpedNormal(bump));
}
