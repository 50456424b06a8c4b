#version 330 core
// One direction of a separable blur.
#include <separable.glsl>

vec4 prefilter(vec4 tap)
{
    return tap;
}

void main()
{
    fragColour = separableFilter();
}
