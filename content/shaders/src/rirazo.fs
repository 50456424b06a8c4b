#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

uniform sampler2D diffuse;
uniform sampler2D specular;
uniform sampler2D bumpmap;

void main()
{
    writeGBuffer(texture(diffuse, vUV).rgb, texture(specular, vUV).r, bumpedNormal(texture(bumpmap, vUV).rgb));
}
