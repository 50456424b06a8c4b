#version 330 core
#include <particle_sprite.glsl>

void main()
{
    emitSprite(pData[0].x);
}
