#version 330 core
// The harvester blows apart into dust that streams behind it (direction.z carries a bit pattern).
const float lifetime = 16.0;
#include <pcloud_update_geometry.glsl>

void drift(inout vec3 p, vec3 swirl, float age)
{
    p.x += (direction.x + swirl.x) * deltaTime * 4.0 * age;
    p.y += (direction.y * 0.5 + swirl.y) * deltaTime * 2.0;
    p.z -= (2.0 + swirl.z) * deltaTime * 3.0 * age;
}
