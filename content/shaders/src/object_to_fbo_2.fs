#version 330 core
#include <pcloud_grain_2.glsl>
#include <object_to_fbo_fragment.glsl>

// Rudu's painted pieces: every texel that is not nearly transparent becomes a particle of
// the painting's colour there.
uniform sampler2D diffuse;

bool skipped()
{
    return texture(diffuse, vUV).a < 0.1;
}

vec3 sourceColour()
{
    vec4 paint = texture(diffuse, vUV);
    return paint.rgb / max(paint.a, 0.1);
}
