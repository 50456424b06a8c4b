#version 330 core
#include <object_to_fbo_fragment.glsl>

// Rudu's painted pieces: every texel that is not nearly transparent becomes a particle.
uniform sampler2D diffuse;

bool skipped()
{
    return texture(diffuse, vUV).a < 0.1;
}
