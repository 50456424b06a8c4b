#version 330 core
#include <filter.glsl>

uniform sampler2D tex;
uniform vec2 TexelSize; // one step of the filter, horizontal or vertical

in vec2 vUV;
out vec4 outColour;

void main()
{
    outColour = vec4(gaussian9(tex, vUV, TexelSize), 1.0);
}
