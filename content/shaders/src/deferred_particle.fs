#version 330 core
#include <gbuffer.glsl>
#include <soft_depth.glsl>
// The sprite ("particle") in the light's colour, grained by the noise texture and faded
// where it nears the scene behind it (soft particles, the scene's depth rebuilt with
// "projCoeffs"), so it never cuts a hard line into the geometry, and where it nears the
// camera's near plane ("CameraRange" = (near, far)), so it does not pop as it passes the
// camera. "viewport" is the texel of the target being drawn (full or half size).

uniform sampler2D particle;
uniform sampler2D noise;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform vec2 CameraRange;
uniform float projCoeffs[5];

in vec2 corner;
flat in vec3 centre;
flat in vec3 colour;
out vec4 fragColour;

const float softness = 0.75;

void main()
{
    vec2 spriteUV = corner * 0.5 + 0.5;
    vec3 sprite = texture(particle, spriteUV).rgb;
    float grain = texture(noise, spriteUV * 0.5 + centre.xy * 0.05).r;
    float fade = softVisibility(normal_depth, viewport, projCoeffs, centre.z, softness);
    fade *= clamp((-centre.z - CameraRange.x) / softness, 0.0, 1.0);
    fragColour = vec4(colour * sprite * (0.6 + 0.4 * grain) * fade, 0.0);
}
