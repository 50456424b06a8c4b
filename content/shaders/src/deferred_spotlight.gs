#version 330 core
#define LIGHT_GEOMETRY
#include <lighting.glsl>

// NORMAL = (cone angle, edge angle, range).
void main()
{
    emitReach(lightParameters[0].z);
}
