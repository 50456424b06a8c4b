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
    vec2 uv = vec2(vUV.x, fract(vUV.y * 0.5));
    outColour = paper(texture(diffuse, uv), vNormal, uv) * grown;
}
