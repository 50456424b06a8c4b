// A 7-tap binomial filter along one direction, shared by "blur" and "glow". The engines
// send "TexelSize" as two target texels along the pass's direction (zero across it);
// taps sit half of that apart, between texels, so the linear filter widens the kernel.
// The including program defines prefilter(), applied to every tap.

uniform sampler2D tex;
uniform vec2 TexelSize;

in vec2 vUV;
out vec4 fragColour;

vec4 prefilter(vec4 tap);

vec4 separableFilter()
{
    const float weights[4] = float[4](20.0 / 64.0, 15.0 / 64.0, 6.0 / 64.0, 1.0 / 64.0);
    vec2 step = TexelSize * 0.5;
    vec4 sum = prefilter(texture(tex, vUV)) * weights[0];
    for (int k = 1; k < 4; ++k)
        sum += (prefilter(texture(tex, vUV + step * float(k))) + prefilter(texture(tex, vUV - step * float(k)))) * weights[k];
    return sum;
}
