#version 330 core
#include <pcloud_draw_light.glsl>

// Dust, added to the light.
float spriteLight(vec4 sprite)
{
    return dot(sprite.rgb, vec3(0.3, 0.4, 0.3)) * sprite.a;
}
