#version 330 core
#include <gbuffer.glsl>

// Half-size copy of the normals and depths: of the four texels under each output
// texel, the nearest surface is kept (so edges stay on the foreground).
uniform sampler2D normal_depth;
uniform vec2 HalfTexel; // half a texel of the target

in vec2 vUV;
out vec4 outNormalDepth;

void main()
{
    vec4 best = texture(normal_depth, vUV + vec2(-HalfTexel.x, -HalfTexel.y) * 0.5);
    vec2 offsets[3] = vec2[3](vec2(HalfTexel.x, -HalfTexel.y), vec2(-HalfTexel.x, HalfTexel.y), HalfTexel);
    for (int i = 0; i < 3; ++i) {
        vec4 s = texture(normal_depth, vUV + offsets[i] * 0.5);
        if (s.w < best.w)
            best = s;
    }
    outNormalDepth = best;
}
