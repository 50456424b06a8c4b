#version 330 core
// One direction of the glow blur. "color" picks the bright parts: each fetch is raised to
// the power a, which keeps what is bright and sinks the rest, and dimmed by 1 - rgb. The
// first pass gets the scene's setting and reads the light buffer (its mipmaps average
// it down to this size); every later pass gets (0, 0, 0, 1), which passes the taps
// through unchanged.
#include <separable.glsl>

uniform vec4 color;

vec4 prefilter(vec4 tap)
{
    return vec4(pow(max(tap.rgb, vec3(0.0)), vec3(color.a)) * (1.0 - color.rgb), 1.0);
}

void main()
{
    fragColour = separableFilter();
}
