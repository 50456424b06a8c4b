#version 330 core
#include <pcloud_grain.glsl>
#include <pcloud_draw_vertex.glsl>

void main()
{
    emitCloudPoint();
}
