// Vertex stage of the water planes: the G-buffer vertex, lifted by two crossing ripples.
// The including program defines lift, the height the ripples' sum (in [-2, 2]) gives.
#include <geometry_vertex.glsl>

uniform float time;

float lift(float ripples);

void main()
{
    vec3 p = POSITION;
    p.y += lift(sin(p.x * 0.9 + time * 12.0) + sin(p.z * 0.7 - time * 9.0));
    emitGeometryVertex(p, NORMAL, TEXCOORD);
}
