#version 330 core
#include <particle_sprite.glsl>

in vec3 pColour[];
out vec3 sColour;

void main()
{
    sColour = pColour[0];
    emitSprite(pData[0].x);
}
