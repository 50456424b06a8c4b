#version 330 core
// The flowing painting. The painting is drawn twice, each copy slid down the river along
// the flow map by a phase that runs from 0 to 1 and starts again, half a cycle apart, and
// the two are cross-faded so that each copy's jump back is hidden while the other one
// carries the picture: the water visibly runs while every rose stays where it was
// painted. A third of last frame's result, carried one frame further, softens the
// cross-fade into a wet trail; the rest is renewed every frame, so nothing smears.
// "direction" and the flow map's green both point up the river (+v, towards its head);
// the water runs the other way.
uniform sampler2D flow;
uniform sampler2D feedback;
uniform sampler2D tex;
uniform vec2 direction;
uniform vec2 TexelSize;
uniform float deltaTime;
uniform float time;

in vec2 vUV;
out vec4 outColour;

const float cycles = 2.8;   // slides per unit of "time" (one every 1.5 seconds)
const float slide = 0.035;  // how far one slide carries the painting, in texture units
const float eddies = 0.45;  // the flow map's share of the way, against the straight run
const float trail = 0.35;   // last frame's share

vec2 downstream(vec2 at)
{
    vec2 f = texture(flow, at * 0.5 + vec2(0.0, time * 0.02)).rg * 2.0 - 1.0;
    return -(normalize(direction) + f * eddies);
}

void main()
{
    vec2 way = downstream(vUV);
    float phase = fract(time * cycles);
    float other = fract(phase + 0.5);
    vec3 a = texture(tex, vUV - way * slide * phase).rgb;
    vec3 b = texture(tex, vUV - way * slide * other).rgb;
    float weight = 1.0 - abs(2.0 * phase - 1.0); // 0 where copy a jumps back
    vec3 painting = mix(b, a, weight);
    // The trail moves on as far as the copies do in one frame (30 frames a second), and
    // spreads by a texel across the current.
    vec2 from = vUV - way * slide * cycles * deltaTime * 0.2333;
    vec2 across = vec2(-way.y, way.x) / max(length(way), 1e-3) * TexelSize;
    vec3 carried = 0.5 * (texture(feedback, from + across).rgb + texture(feedback, from - across).rgb);
    outColour = vec4(mix(painting, carried, trail), 1.0);
}
