#version 330 core
#include <pcloud_draw_vertex.glsl>

void main()
{
    emitCloudPoint(0.25);
}
