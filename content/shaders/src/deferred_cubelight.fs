#version 330 core
#include <gbuffer.glsl>
#include <light.glsl>

in vec3 fPosition;
in vec3 fParams;
in vec3 fColour;
in vec3 fAxis;

// A point light whose colour comes from a cube map around it; TextureMatrix takes eye
// space into the light's own frame.
uniform samplerCube cubemap;
uniform mat4 TextureMatrix;

void main()
{
    Surface s;
    if (!readSurface(s))
        discard;
    vec3 toLight = fPosition - s.position;
    float d = length(toLight);
    float a = attenuation(d, fParams.x);
    if (a <= 0.0)
        discard;
    vec3 local = (TextureMatrix * vec4(s.position, 1.0)).xyz;
    vec3 pattern = texture(cubemap, normalize(local)).rgb;
    outLight = vec4(shade(s, toLight / d, fColour * pattern * a), 0.0);
}
