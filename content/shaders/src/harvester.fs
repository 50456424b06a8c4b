#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

// The harvester's paint, with scan lines running over it ("lines" scrolled by "offset")
// and dissolving through a noise pattern as "alpha" rises.
uniform sampler2D diffuse;
uniform sampler2D specular;
uniform sampler2D bumpmap;
uniform sampler2D noise;
uniform sampler2D lines;
uniform float alpha;
uniform float offset;

void main()
{
    float n = texture(noise, vUV * 0.7).r;
    if (n < alpha * 1.1 - 0.05)
        discard;
    float scan = texture(lines, vec2(vUV.x, vUV.y * 0.5 + offset * 0.05)).r;
    vec3 colour = texture(diffuse, vUV).rgb * (0.85 + 0.3 * scan);
    writeGBuffer(colour, texture(specular, vUV).r * 0.6, bumpedNormal(texture(bumpmap, vUV).rgb));
}
