#version 330 core
#include <object_to_fbo_fragment.glsl>

// Lettering turned into particles: only inked texels become particles.
uniform sampler2D diffuse;

bool skipped()
{
    return texture(diffuse, vUV).a < 0.35;
}
