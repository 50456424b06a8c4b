#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

// Bubbles, added to the light.
uniform sampler2D particle;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform float projCoeffs[5];
in float vAge;
in vec3 vEye;
out vec4 outLight;

void main()
{
    vec4 sprite = texture(particle, gl_PointCoord);
    float fade = 1.0 - smoothstep(0.4, 1.0, vAge);
    float visible = softVisibility(normal_depth, viewport, projCoeffs, vEye.z, 0.3);
    outLight = vec4(sprite.rgb * vec3(0.7, 0.85, 1.0) * fade * visible, fade * visible);
}
