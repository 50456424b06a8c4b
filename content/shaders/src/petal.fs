#version 330 core
#include <paper.glsl>

// The cut pieces: the pattern printed on paper with its fibre.
uniform sampler2D diffuse;
in vec3 vNormal;
in vec2 vUV;
out vec4 outColour;

void main()
{
    outColour = paper(texture(diffuse, vUV), vNormal, vUV);
}
