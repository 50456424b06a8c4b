#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

// Smoke, dust and streams drawn over the finished picture: the sprite's shape, coloured
// from the colour ramp by the particle's remaining life, softened where it meets the
// scene.
uniform sampler2D normal_depth;
uniform sampler2D particle;
uniform sampler2D lut;
uniform vec2 viewport;
uniform float projCoeffs[5];

in vec2 sUV;
in vec3 sEye;
in vec3 sData;
out vec4 outColour;

void main()
{
    vec4 sprite = texture(particle, sUV);
    float life = clamp(sData.y, 0.0, 1.0);
    vec4 tint = texture(lut, vec2(1.0 - life, 0.5));
    float visible = softVisibility(normal_depth, viewport, projCoeffs, sEye.z, 1.0);
    float a = sprite.a * tint.a * visible * 0.6;
    outColour = vec4(tint.rgb * a, a);
}
