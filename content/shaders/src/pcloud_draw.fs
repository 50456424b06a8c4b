#version 330 core
#include <gbuffer.glsl>

// Drifting letters: soft dots that fade as they age.
uniform sampler2D tex;
uniform vec4 color;
uniform float projCoeffs[5];
in float vAge;
in vec3 vEye;
out vec4 outColour;

void main()
{
    vec4 sprite = texture(tex, gl_PointCoord);
    float fade = 1.0 - smoothstep(0.5, 1.0, vAge);
    outColour = vec4(vec3(1.0, 0.9, 0.7) * sprite.a * fade * 0.6, 0.0) * color;
}
