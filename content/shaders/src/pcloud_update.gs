#version 330 core
// The intro's letters drift off with the wind, curling up from the paper. The noise is a
// dot3 map: its red and green swirl about 0 and sideways, its blue (mostly near 1) lifts.
const float lifetime = 24.0;
#include <pcloud_update_geometry.glsl>

void drift(inout vec3 p, vec3 swirl, float age)
{
    p.x += (direction.x + swirl.x * 0.6) * deltaTime * 3.0;
    p.z += (direction.y + swirl.y * 0.6) * deltaTime * 3.0;
    p.y += (0.3 + swirl.z * 0.5) * deltaTime * age * 4.0;
}
