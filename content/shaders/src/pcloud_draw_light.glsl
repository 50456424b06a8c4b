// Fragment stage of the clouds that add to the light: a sprite that fades as it ages and
// softly where it meets the scene. The including program defines spriteLight, the light
// of an unfaded sprite texel.
#include <gbuffer.glsl>
#include <soft_depth.glsl>

uniform sampler2D particle;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform float projCoeffs[5];
in float vAge;
in vec3 vEye;
out vec4 outLight;

vec3 spriteLight(vec4 sprite);

void main()
{
    vec4 sprite = texture(particle, gl_PointCoord);
    float fade = 1.0 - smoothstep(0.4, 1.0, vAge);
    float visible = softVisibility(normal_depth, viewport, projCoeffs, vEye.z, 0.3);
    outLight = vec4(spriteLight(sprite) * fade * visible, fade * visible);
}
