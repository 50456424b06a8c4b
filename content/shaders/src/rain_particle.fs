#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

// Rain drops: thin streaks that show the credits picture behind them where they fall.
uniform sampler2D normal_depth;
uniform sampler2D particle;
uniform sampler2D backdrop;
uniform vec2 viewport;
uniform float projCoeffs[5];

in vec2 sUV;
in vec3 sEye;
in vec3 sData;
in vec2 sScreen;
out vec4 outColour;

void main()
{
    float streak = texture(particle, sUV).a;
    vec3 behind = texture(backdrop, sScreen).rgb;
    float visible = softVisibility(normal_depth, viewport, projCoeffs, sEye.z, 0.5);
    outColour = vec4((vec3(0.12, 0.14, 0.18) + behind * 1.5) * streak * visible, streak * visible);
}
