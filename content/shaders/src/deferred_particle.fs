#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

uniform sampler2D particle;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform vec2 CameraRange; // near, far
uniform float projCoeffs[5];

in vec2 sUV;
in vec3 sEye;
in vec3 sData;
in vec3 sColour;
out vec4 outLight;

void main()
{
    if (-sEye.z < CameraRange.x)
        discard;
    vec4 sprite = texture(particle, sUV);
    float visible = softVisibility(normal_depth, viewport, projCoeffs, sEye.z, 0.5);
    outLight = vec4(sColour * sprite.rgb * sprite.a * visible, 0.0);
}
