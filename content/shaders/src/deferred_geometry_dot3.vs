#version 330 core
#include <geometry_vertex.glsl>

void main()
{
    emitGeometryVertex(POSITION, NORMAL, TEXCOORD);
}
