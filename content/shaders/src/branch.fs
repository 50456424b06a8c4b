#version 330 core
#include <paper.glsl>

// Paper ribbons that grow as the music plays: v along a ribbon is its curve's time in
// beats, and only what lies before "time" is drawn, the newest part fading in.
uniform sampler2D diffuse;
uniform float time;
in vec3 vNormal;
in vec2 vUV;
out vec4 outColour;

void main()
{
    float grown = clamp((time - vUV.y) * 2.0, 0.0, 1.0);
    if (grown <= 0.0)
        discard;
    // The texture repeats every two beats along the ribbon; the level of detail follows the
    // unwrapped coordinate, or the wrap would pick the coarsest level, a streak across it.
    vec2 along = vec2(vUV.x, vUV.y * 0.5);
    vec2 uv = vec2(along.x, fract(along.y));
    vec4 printed = textureGrad(diffuse, uv, dFdx(along), dFdy(along));
    // Cut out, not blended: what lies behind (the water, drawn later) shows between.
    if (printed.a < 0.5)
        discard;
    outColour = paper(printed, vNormal, uv) * grown;
}
