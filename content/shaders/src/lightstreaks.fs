#version 330 core
// One direction of a light streak: four taps along Direction, spaced B texels apart,
// weighted by Weights; repeated passes with growing B lengthen the streak.
uniform sampler2D light_accumulation;
uniform vec2 TexelSize;
uniform vec2 Direction;
uniform vec4 Weights;
uniform float B;

in vec2 vUV;
out vec4 outColour;

void main()
{
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i)
        sum += texture(light_accumulation, vUV + Direction * TexelSize * B * float(i)).rgb * Weights[i];
    outColour = vec4(sum, 1.0);
}
