#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

uniform sampler2D particle;
uniform sampler2D lut;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform float projCoeffs[5];

in vec3 vEye;
in vec2 vPaint;
out vec4 outLight;

void main()
{
    vec4 sprite = texture(particle, gl_PointCoord);
    vec3 paint = texture(lut, vPaint).rgb;
    float visible = softVisibility(normal_depth, viewport, projCoeffs, vEye.z, 0.5);
    // Thousands of sparks overlap along the outline: each adds only a little light.
    outLight = vec4(paint * sprite.a * visible * 0.45, 0.0);
}
