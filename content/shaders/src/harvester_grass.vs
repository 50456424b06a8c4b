#version 330 core
#include <geometry_vertex.glsl>

uniform vec3 position; // where the patch stands
uniform float time;
uniform float z_offset; // the harvester's z

// Blades sway in the wind and bow away where the harvester passes.
void main()
{
    vec3 p = POSITION;
    float tip = TEXCOORD.y * TEXCOORD.y;
    float worldZ = p.z + position.z;
    float near = 1.0 - smoothstep(2.0, 7.0, abs(worldZ - z_offset));
    p.x += sin(time * 2.1 + worldZ * 0.4) * tip * 0.2;
    p.z += sign(worldZ - z_offset) * near * tip * 0.8;
    p.y -= near * tip * 0.5;
    emitGeometryVertex(p, NORMAL, TEXCOORD);
}
