// Fragment stage of the clouds that add to the light: a sprite in its particle's colour
// that fades as it ages and softly where it meets the scene. The including program
// defines spriteLight, how much of its colour an unfaded sprite texel gives.
#include <gbuffer.glsl>
#include <soft_depth.glsl>

uniform sampler2D particle;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform float projCoeffs[5];
in float vAge;
in vec3 vEye;
in vec3 vColour;
in float vWeight;
out vec4 outLight;

float spriteLight(vec4 sprite);

void main()
{
    float fade = 1.0 - smoothstep(0.4, 1.0, vAge);
    float visible = softVisibility(normal_depth, viewport, projCoeffs, vEye.z, 0.3);
    outLight = vec4(vColour * spriteLight(texture(particle, gl_PointCoord)) * vWeight * visible, fade);
}
