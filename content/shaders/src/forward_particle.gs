#version 330 core
// The particle's colour comes from the colour ramp at its remaining life, once per
// particle here instead of once per pixel it covers; particles the ramp makes invisible
// are not drawn.
#define SPRITE_TINT
#include <particle_sprite.glsl>

uniform sampler2D lut;

void main()
{
    float life = clamp(pData[0].y, 0.0, 1.0);
    spriteTint = textureLod(lut, vec2(1.0 - life, 0.5), 0.0);
    if (spriteTint.a <= 0.0)
        return;
    emitSprite(pData[0].x);
}
