#version 330 core
#include <filter.glsl>

// Glow: the first pass keeps what is brighter than color.rgb, scaled by color.a, and
// blurs it; the later passes (color (0, 0, 0, 1)) only blur.
uniform sampler2D tex;
uniform vec2 TexelSize;
uniform vec4 color;

in vec2 vUV;
out vec4 outColour;

vec3 bright(vec2 uv)
{
    return max(texture(tex, uv).rgb - color.rgb, vec3(0.0)) * color.a;
}

void main()
{
    const float w[5] = float[5](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
    vec3 sum = bright(vUV) * w[0];
    for (int i = 1; i < 5; ++i)
        sum += (bright(vUV + TexelSize * float(i)) + bright(vUV - TexelSize * float(i))) * w[i];
    outColour = vec4(sum, 1.0);
}
