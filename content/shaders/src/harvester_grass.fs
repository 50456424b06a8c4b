#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

uniform sampler2D grass;
uniform sampler2D oat;
uniform sampler2D specular;

void main()
{
    // Mostly grass, with a stripe of oats here and there across the patch.
    vec4 colour = fract(floor(vUV.x * 7.0) * 0.37) < 0.7 ? texture(grass, vUV) : texture(oat, vUV);
    if (colour.a < 0.5)
        discard;
    writeGBuffer(colour.rgb / colour.a, texture(specular, vUV).r * 0.2, gl_FrontFacing ? normalize(vNormal) : -normalize(vNormal));
}
