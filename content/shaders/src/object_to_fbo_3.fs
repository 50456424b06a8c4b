#version 330 core
#include <pcloud_grain_3.glsl>
#include <object_to_fbo_fragment.glsl>

// The harvester: a noise pattern picks which parts become particles first, as dust of
// its weathered paint and rust.
uniform sampler2D noise;
uniform float alpha;

bool skipped()
{
    float n = texture(noise, vUV * 2.0).r;
    return n > alpha + 0.2;
}

vec3 sourceColour()
{
    return mix(vec3(0.55, 0.38, 0.22), vec3(0.85, 0.7, 0.5), texture(noise, vUV * 7.0).r);
}
