#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

// Painted pieces laid over the G-buffer with their alpha.
uniform sampler2D diffuse;
uniform sampler2D specular;
uniform sampler2D bumpmap;

void main()
{
    vec4 colour = texture(diffuse, vUV);
    if (colour.a < 0.02)
        discard;
    writeGBufferBlended(colour.rgb / colour.a, texture(specular, vUV).r, bumpedNormal(texture(bumpmap, vUV).rgb), colour.a);
}
