#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>

// Dust, added to the light.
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
    outLight = vec4(sprite.rgb * sprite.a * vec3(1.0, 0.8, 0.55) * fade * visible, fade * visible);
}
