#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

// Rain drops: faint cold streaks that let the credits picture behind them through. The
// credits are sampled where the fragment is on the screen, so the text stands still while
// the drops slide over it, and reads wherever enough of them fall.
uniform sampler2D normal_depth;
uniform sampler2D particle;
uniform sampler2D backdrop;
uniform vec2 viewport;
uniform float projCoeffs[5];

in vec2 sUV;
in vec3 sEye;
in vec3 sData;
out vec4 outColour;

void main()
{
    // Across: the sprite's round profile; along: a tail that thins out upwards.
    float across = texture(particle, vec2(sUV.x, 0.5)).a;
    float along = smoothstep(0.0, 0.15, sUV.y) * (1.0 - sUV.y * 0.6);
    float streak = across * along * softVisibility(normal_depth, viewport, projCoeffs, sEye.z, 0.5);
    vec3 behind = texture(backdrop, gl_FragCoord.xy * viewport).rgb;
    outColour = vec4((vec3(0.05, 0.06, 0.08) + behind * 0.8) * streak, streak);
}
