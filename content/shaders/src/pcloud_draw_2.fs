#version 330 core
#include <pcloud_draw_light.glsl>

// Bubbles, added to the light.
vec3 spriteLight(vec4 sprite)
{
    return sprite.rgb * vec3(0.7, 0.85, 1.0);
}
