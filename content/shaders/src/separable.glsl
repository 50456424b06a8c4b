// A 7-tap binomial filter along one direction, shared by "blur" and "glow". The engines
// send "TexelSize" as two target texels along the pass's direction (zero across it), so a
// tap step is one texel of the half-size images the passes read (or one texel of the
// light buffer's first mipmap level, which the first glow pass reads). The filter fetches
// five taps, not seven: each pair of neighbouring taps on one side is one linear fetch
// between them, placed by their weights, which the texture unit splits back into the two.
// The including program defines prefilter(), applied to every fetch.

uniform sampler2D tex;
uniform vec2 TexelSize;

in vec2 vUV;
out vec4 fragColour;

vec4 prefilter(vec4 tap);

vec4 separableFilter()
{
    // Binomial weights of the centre and the taps 1, 2 and 3 steps out.
    const float centre = 20.0 / 64.0, first = 15.0 / 64.0, second = 6.0 / 64.0, third = 1.0 / 64.0;
    vec2 step = TexelSize * 0.5;
    vec2 inner = step * (1.0 + second / (first + second));
    vec2 outer = step * 3.0;
    return prefilter(texture(tex, vUV)) * centre
         + (prefilter(texture(tex, vUV + inner)) + prefilter(texture(tex, vUV - inner))) * (first + second)
         + (prefilter(texture(tex, vUV + outer)) + prefilter(texture(tex, vUV - outer))) * third;
}
