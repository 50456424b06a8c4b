#version 330 core
#include <water_plane_vertex.glsl>

float lift(float ripples)
{
    return ripples * 0.03;
}
