#version 330 core
#include <geometry_vertex.glsl>

uniform float time;

void main()
{
    vec3 p = POSITION;
    p.y += (sin(p.x * 0.9 + time * 12.0) + sin(p.z * 0.7 - time * 9.0)) * 0.03;
    emitGeometryVertex(p, NORMAL, TEXCOORD);
}
