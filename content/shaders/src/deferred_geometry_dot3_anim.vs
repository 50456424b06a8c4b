#version 330 core
#include <geometry_vertex.glsl>

uniform float time;
uniform float MorphFactor;

// The fiddlers sway with the tune; MorphFactor grows as they sink into the ground.
void main()
{
    vec3 p = POSITION;
    float sway = sin(time * 3.14159 + p.y * 1.7) * MorphFactor * 0.25 * p.y;
    p.x += sway;
    p.z += sway * 0.3;
    emitGeometryVertex(p, NORMAL, TEXCOORD);
}
