#version 330 core
#define LIGHT_GEOMETRY
#include <lighting.glsl>

// Sunlight reaches every pixel.
void main()
{
    emitReach(0.0);
}
