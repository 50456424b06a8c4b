#version 330 core
// The harvester: a noise pattern picks which parts become particles first.
uniform sampler2D noise;
uniform float alpha;

in vec3 vModel;
in vec2 vUV;
out vec4 outParticle; // position, and a seed in [0, 1) for its life

float seed()
{
    return fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    float n = texture(noise, vUV * 2.0).r;
    if (n > alpha + 0.2)
        discard;
    outParticle = vec4(vModel, seed() * 0.3);
}
