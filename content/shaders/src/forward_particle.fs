#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

// Smoke, dust and streams drawn over the finished picture: the sprite's shape, coloured
// from the colour ramp by the particle's remaining life (sTint, read by the geometry
// stage), softened where it meets the scene.
uniform sampler2D normal_depth;
uniform sampler2D particle;
uniform vec2 viewport;
uniform float projCoeffs[5];

in vec2 sUV;
in vec3 sEye;
flat in vec4 sTint;
out vec4 outColour;

void main()
{
    vec4 sprite = texture(particle, sUV);
    float visible = softVisibility(normal_depth, viewport, projCoeffs, sEye.z, 1.0);
    float a = sprite.a * sTint.a * visible * 0.6;
    outColour = vec4(sTint.rgb * a, a);
}
