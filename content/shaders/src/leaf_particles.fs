#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

uniform sampler2D diffuse;
uniform sampler2D specular;
uniform sampler2D bumpmap;

void main()
{
    vec4 c = texture(diffuse, vUV);
    if (c.a < 0.5)
        discard;
    writeGBuffer(c.rgb / c.a, texture(specular, vUV).r, bumpedNormal(texture(bumpmap, vUV).rgb));
}
