// Fragment stage of the captures that turn an object into particles: a fragment of the
// object becomes a particle at its model-space position with its colour and a seed for
// its life, unless the including program's skipped says to leave it out. However close
// the capture saw the object, particles are kept about particleSpacing apart over its
// surface (the including program declares it, and sourceColour, the colour at vUV).
#include <pcloud_particle.glsl>

in vec3 vModel;
in vec2 vUV;
out vec4 outParticle;

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

bool skipped();
vec3 sourceColour();

void main()
{
    // The surface a capture texel covers, taken before any fragment of the quad leaves.
    float area = length(cross(dFdx(vModel), dFdy(vModel)));
    if (skipped() || hash(gl_FragCoord.yx + 0.37) * particleSpacing * particleSpacing >= area)
        discard;
    // Most seeds small: few particles leave at once, most of them late in the rest.
    float seed = hash(gl_FragCoord.xy);
    outParticle = vec4(withColour(vModel, sourceColour()), restAge * seed * seed);
}
