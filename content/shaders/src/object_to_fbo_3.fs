#version 330 core
#include <object_to_fbo_fragment.glsl>

// The harvester: a noise pattern picks which parts become particles first.
uniform sampler2D noise;
uniform float alpha;

bool skipped()
{
    float n = texture(noise, vUV * 2.0).r;
    return n > alpha + 0.2;
}
