#version 330 core
// One direction of the glow blur. "color" picks the bright parts: rgb is the level a
// colour must exceed, a the gain on what lies above it. The first pass gets the scene's
// setting and reads the light buffer (its mipmaps average it down to this size); every
// later pass gets (0, 0, 0, 1), which passes the taps through unchanged.
#include <separable.glsl>

uniform vec4 color;

vec4 prefilter(vec4 tap)
{
    return vec4(max(tap.rgb - color.rgb, vec3(0.0)) * color.a, 1.0);
}

void main()
{
    fragColour = separableFilter();
}
