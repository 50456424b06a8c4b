#version 330 core
#include <pcloud_draw_light.glsl>

// Dust, added to the light.
vec3 spriteLight(vec4 sprite)
{
    return sprite.rgb * sprite.a * vec3(1.0, 0.8, 0.55);
}
