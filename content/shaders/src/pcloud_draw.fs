#version 330 core
#include <gbuffer.glsl>

// A dissolving word: soft dots in the colours of its ink, warming a little as they drift
// off and fading out over the last half of their life. Added to the picture (One, One),
// so alpha stays 0; "color" dims them in the mirror.
uniform sampler2D tex;
uniform vec4 color;
uniform float projCoeffs[5];
in float vAge;
in vec3 vEye;
in vec3 vColour;
in float vWeight;
out vec4 outColour;

void main()
{
    float sprite = texture(tex, gl_PointCoord).a;
    float fade = 1.0 - smoothstep(0.45, 1.0, vAge);
    vec3 ink = mix(vColour, vColour * vec3(1.1, 0.95, 0.8) + vec3(0.05, 0.03, 0.0), smoothstep(0.3, 0.8, vAge));
    outColour = vec4(ink * sprite * fade * vWeight, 0.0) * color;
}
