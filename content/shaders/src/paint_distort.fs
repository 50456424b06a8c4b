#version 330 core
// The flowing painting: last frame's result is carried a little along the flow map and
// the direction each frame, and a trace of the original painting is mixed back in, so
// the pattern keeps streaming without ever washing out.
uniform sampler2D flow;
uniform sampler2D feedback;
uniform sampler2D tex;
uniform vec2 direction;
uniform vec2 TexelSize;
uniform float deltaTime;
uniform float time;

in vec2 vUV;
out vec4 outColour;

void main()
{
    vec2 f = texture(flow, vUV + vec2(0.0, time * 0.05)).rg * 2.0 - 1.0;
    vec2 step = (f * 1.5 + direction) * TexelSize * deltaTime * 30.0;
    vec3 carried = texture(feedback, vUV - step).rgb;
    vec3 painting = texture(tex, vUV + vec2(0.0, time * 0.02)).rgb;
    outColour = vec4(mix(carried, painting, 0.04), 1.0);
}
