#version 330 core
// The sprite ("particle") in the light's colour, grained by the noise texture and faded
// where it nears the scene behind it (soft particles), so it never cuts a hard line
// into the geometry. "viewport" is the texel of the target being drawn (full or half
// size); "CameraRange" = (near, far).

#include <gbuffer.glsl>

uniform sampler2D particle;
uniform sampler2D noise;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform vec2 CameraRange;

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
    float sceneDistance = texture(normal_depth, gl_FragCoord.xy * viewport).a * CameraRange.y;
    float fade = clamp((sceneDistance + centre.z) / softness, 0.0, 1.0);
    fragColour = vec4(colour * sprite * (0.6 + 0.4 * grain) * fade, 0.0);
}
