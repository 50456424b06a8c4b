#version 330 core
uniform sampler2D diffuse;

in vec3 vModel;
in vec2 vUV;
out vec4 outParticle; // position, and a seed in [0, 1) for its life

float seed()
{
    return fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    if (texture(diffuse, vUV).a < 0.1)
        discard;
    outParticle = vec4(vModel, seed() * 0.3);
}
