#version 330 core
#include <pcloud_grain.glsl>
#include <object_to_fbo_fragment.glsl>

// Lettering turned into particles: only inked texels, in the ink's own colours.
uniform sampler2D diffuse;

bool skipped()
{
    return texture(diffuse, vUV).a < 0.35;
}

vec3 sourceColour()
{
    vec4 ink = texture(diffuse, vUV); // premultiplied
    return ink.rgb / max(ink.a, 0.35);
}
