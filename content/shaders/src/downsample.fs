#version 330 core
// Half-size normals and depth for the ambient occlusion: of the four G-buffer texels
// under a target texel, the nearest one, so that edges stay edges instead of averaging
// normals and depths of different surfaces. "HalfTexel" is half a target texel, one
// G-buffer texel. Both targets hold the same packing (gbuffer.glsl).
#include <gbuffer.glsl>

uniform sampler2D normal_depth;
uniform vec2 HalfTexel;

in vec2 vUV;
out vec4 fragColour;

void main()
{
    vec2 quarter = HalfTexel * 0.5;
    vec4 nearest = unpackNormalDepth(texture(normal_depth, vUV + vec2(-quarter.x, -quarter.y)));
    vec4 candidates[3] = vec4[3](unpackNormalDepth(texture(normal_depth, vUV + vec2(quarter.x, -quarter.y))),
                                 unpackNormalDepth(texture(normal_depth, vUV + vec2(-quarter.x, quarter.y))),
                                 unpackNormalDepth(texture(normal_depth, vUV + vec2(quarter.x, quarter.y))));
    for (int i = 0; i < 3; ++i)
        if (candidates[i].a < nearest.a)
            nearest = candidates[i];
    fragColour = packNormalDepth(nearest);
}
