#version 330 core
#include <gbuffer.glsl>

// Paint drops coloured from a picture by their life and inverse mass.
uniform sampler2D particle;
uniform sampler2D lut;

in vec2 sUV;
in vec3 sEye;
in vec3 sData;
out vec4 outColour;

void main()
{
    vec4 sprite = texture(particle, sUV);
    vec3 paint = texture(lut, sData.yz).rgb;
    outColour = vec4(paint * sprite.a, sprite.a);
}
