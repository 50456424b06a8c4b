#version 330 core
#include <pcloud_draw_light.glsl>

// Bubbles of the piece's paint, added to the light about as bright as the lit paint.
float spriteLight(vec4 sprite)
{
    return dot(sprite.rgb, vec3(0.3, 0.4, 0.3)) * 1.6;
}
