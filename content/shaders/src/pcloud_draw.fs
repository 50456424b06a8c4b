#version 330 core
#include <gbuffer.glsl>

// A dissolving word: soft glowing dots, warm as they leave the paper and cooling to a
// pale blue as they drift off, fading out over the last half of their life. Added to
// the picture (One, One), so alpha stays 0; "color" dims them in the mirror.
uniform sampler2D tex;
uniform vec4 color;
uniform float projCoeffs[5];
in float vAge;
in vec3 vEye;
out vec4 outColour;

void main()
{
    float sprite = texture(tex, gl_PointCoord).a;
    float fade = 1.0 - smoothstep(0.45, 1.0, vAge);
    vec3 glow = mix(vec3(1.0, 0.86, 0.58), vec3(0.55, 0.72, 1.0), smoothstep(0.15, 0.8, vAge));
    outColour = vec4(glow * sprite * fade * 0.7, 0.0) * color;
}
