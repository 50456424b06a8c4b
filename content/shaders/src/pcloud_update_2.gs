#version 330 core
// Rudu's pieces burst into bubbles that rise and scatter, drifting along direction.xy
// (x and z) at most one unit a beat however long it is: the pole's direction is a place
// beside the pole rather than a speed. direction.z carries a bit pattern, not a number.
const float lifetime = 16.0;
#include <pcloud_update_geometry.glsl>

void drift(inout vec3 p, vec3 swirl, float age)
{
    vec2 along = direction.xy / max(1.0, length(direction.xy));
    p.xz += (along + swirl.xz) * deltaTime * 2.0;
    p.y += (1.5 + swirl.y) * deltaTime * (0.5 + age * 3.0);
}
