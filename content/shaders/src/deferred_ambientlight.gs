#version 330 core
#define LIGHT_GEOMETRY
#include <lighting.glsl>

// Ambient light reaches every pixel.
void main()
{
    emitReach(0.0);
}
