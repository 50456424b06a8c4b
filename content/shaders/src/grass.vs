#version 330 core
#include <geometry_vertex.glsl>

uniform float time;

// Blades sway more towards their tips (v runs up the blade).
void main()
{
    vec3 p = POSITION;
    float bend = TEXCOORD.y * TEXCOORD.y * 0.45;
    p.x += sin(time * 1.9 + p.z * 0.35 + p.x * 0.2) * bend;
    p.z += cos(time * 1.3 + p.x * 0.3) * bend * 0.5;
    emitGeometryVertex(p, NORMAL, TEXCOORD);
}
