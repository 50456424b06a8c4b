#version 330 core
#define LIGHT_FRAGMENT
#include <gbuffer.glsl>
#include <lighting.glsl>

// A point light whose colour comes from a cube map around it: TextureMatrix takes eye
// space into the light's own space.
uniform samplerCube cubemap;
uniform mat4 TextureMatrix;

void main()
{
    Surface s;
    if (!readGeometry(s))
        discard;
    vec3 toLight = position - s.position;
    float dist = length(toLight);
    float reach = rangeFalloff(dist, parameters.x);
    if (reach <= 0.0)
        discard;
    readColour(s);
    vec3 local = (TextureMatrix * vec4(s.position, 1.0)).xyz;
    vec3 filtered = colour * texture(cubemap, local).rgb;
    fragColour = vec4(shade(s, toLight / max(dist, 1.0e-4), filtered) * reach, 0.0);
}
