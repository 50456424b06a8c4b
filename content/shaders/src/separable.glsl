// A blur along one direction, shared by "blur" and "glow". The engines send "TexelSize"
// as two target texels along the pass's direction (zero across it), so a step is one
// texel of the half-size images the passes read (or one texel of the light buffer's
// first mipmap level, which the first glow pass reads).
// Three fetches: the centre, weighted 0.4, and one on each side halfway between the
// texels one and two steps out, where the linear filter splits its 0.3 evenly between
// them. The kernel has the spread of the 7-tap binomial filter (a variance of 1.5 steps
// squared) at less than half of its fetches, and repeated passes of it converge on the
// same Gaussian.
// The including program defines prefilter(), applied to every fetch.

uniform sampler2D tex;
uniform vec2 TexelSize;

in vec2 vUV;
out vec4 fragColour;

vec4 prefilter(vec4 tap);

vec4 separableFilter()
{
    vec2 side = TexelSize * 0.5 * 1.5;
    return prefilter(texture(tex, vUV)) * 0.4
         + (prefilter(texture(tex, vUV + side)) + prefilter(texture(tex, vUV - side))) * 0.3;
}
