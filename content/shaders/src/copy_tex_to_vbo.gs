#version 330 core
// Covered texels of the capture become particles; empty ones (w < 0) are dropped.
layout(points) in;
layout(points, max_vertices = 1) out;

uniform sampler2D position_texture;
in vec2 vGrid[];

void main()
{
    ivec2 size = textureSize(position_texture, 0);
    ivec2 texel = ivec2(vGrid[0] * float(size.x) + 0.5);
    if (texel.y >= size.y)
        return;
    vec4 p = texelFetch(position_texture, texel, 0);
    if (p.w < 0.0)
        return;
    gl_Position = p;
    EmitVertex();
    EndPrimitive();
}
