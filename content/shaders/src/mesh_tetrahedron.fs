#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

uniform sampler2D diffuse;
uniform sampler2D specular;
uniform sampler2D bumpmap;
uniform sampler2D flow;

void main()
{
    vec2 drift = texture(flow, vUV * 0.5).rg * 0.1;
    writeGBuffer(texture(diffuse, vUV * 2.0 + drift).rgb, texture(specular, vUV * 2.0).r, bumpedNormal(texture(bumpmap, vUV * 2.0 + drift).rgb));
}
