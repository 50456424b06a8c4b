#version 330 core
#include <paper.glsl>

// The cut pieces: the pattern printed on paper with its fibre.
uniform sampler2D diffuse;
in vec3 vNormal;
in vec2 vUV;
out vec4 outColour;

void main()
{
    vec4 printed = texture(diffuse, vUV);
    // Cut out, not blended: what lies behind (the water, drawn later) shows between.
    if (printed.a < 0.5)
        discard;
    outColour = paper(printed, vNormal, vUV);
}
