#version 330 core
// One direction of the glow blur. "color" picks the bright parts: each fetch is raised to
// the power a, which keeps what is bright and sinks the rest, and dimmed by 1 - rgb. The
// first pass gets the scene's setting and reads the light buffer (its mipmaps average
// it down to this size); every later pass gets (0, 0, 0, 1), which passes the taps
// through unchanged.
#include <separable.glsl>

uniform vec4 color;

// x to the power a for a from 0 to 4 (the scenes set 2 to 4), by products rather than
// pow(): the whole part by multiplying, the fraction linearly between that power and the
// next, so whole powers come out exact. pow() is a logarithm and an exponential per
// channel and tap, and every pass would pay for it, though only the first raises at all.
vec3 raised(vec3 x, float a)
{
    vec3 x2 = x * x;
    vec3 whole = a >= 4.0 ? x2 * x2 : a >= 3.0 ? x2 * x : a >= 2.0 ? x2 : a >= 1.0 ? x : vec3(1.0);
    return whole * mix(vec3(1.0), x, fract(a));
}

vec4 prefilter(vec4 tap)
{
    return vec4(raised(tap.rgb, color.a) * (1.0 - color.rgb), 1.0);
}

void main()
{
    fragColour = separableFilter();
}
