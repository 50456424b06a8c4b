#version 330 core
#define LIGHT_GEOMETRY
#include <lighting.glsl>

// NORMAL = (range, range, range).
void main()
{
    emitReach(lightParameters[0].x);
}
