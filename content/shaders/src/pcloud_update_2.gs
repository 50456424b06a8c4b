#version 330 core
// Rudu's pieces burst into bubbles that rise and scatter (direction.z carries a bit pattern, not a number).
const float lifetime = 16.0;
#include <pcloud_update_geometry.glsl>

void drift(inout vec3 p, vec3 swirl, float age)
{
    p.xz += (direction.xy + swirl.xz) * deltaTime * 2.0;
    p.y += (1.5 + swirl.y) * deltaTime * (0.5 + age * 3.0);
}
