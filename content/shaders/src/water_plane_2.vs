#version 330 core
#include <water_plane_vertex.glsl>

uniform float height;

float lift(float ripples)
{
    return ripples * 0.004 * height;
}
