#version 330 core
// One directional filter of the light streaks: four weights ("Weights") along
// "Direction" on both sides, with taps "B" texels apart. B grows from pass to pass (1, 3,
// 5, 7), so the streaks lengthen geometrically. Each pass draws two directions, the second
// added on top of the first, so each filter contributes half: a pass keeps the energy it
// reads and the bright parts spread into an X.

uniform sampler2D light_accumulation;
uniform vec2 TexelSize;
uniform vec2 Direction;
uniform vec4 Weights;
uniform float B;

in vec2 vUV;
out vec4 fragColour;

void main()
{
    vec2 step = Direction * TexelSize * B;
    vec3 sum = texture(light_accumulation, vUV).rgb * Weights[0];
    for (int k = 1; k < 4; ++k)
        sum += (texture(light_accumulation, vUV + step * float(k)).rgb +
                texture(light_accumulation, vUV - step * float(k)).rgb) * Weights[k];
    float total = Weights[0] + 2.0 * (Weights[1] + Weights[2] + Weights[3]);
    fragColour = vec4(sum / (2.0 * max(total, 1.0e-4)), 1.0);
}
