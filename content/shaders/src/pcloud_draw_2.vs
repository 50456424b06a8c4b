#version 330 core
#include <pcloud_grain_2.glsl>
#include <pcloud_draw_vertex.glsl>

void main()
{
    emitCloudPoint();
}
