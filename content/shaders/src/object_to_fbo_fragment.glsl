// Fragment stage of the captures that turn an object into particles: every fragment of
// the object becomes a particle at its model-space position, with a seed for its life,
// unless the including program's skipped says to leave it out.
in vec3 vModel;
in vec2 vUV;
out vec4 outParticle; // position, and a seed in [0, 1) for its life

float seed()
{
    return fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
}

bool skipped();

void main()
{
    if (skipped())
        discard;
    outParticle = vec4(vModel, seed() * 0.3);
}
