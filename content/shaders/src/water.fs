#version 330 core
// The intro's water film: the mirrored scene ("overlay", drawn this frame into the
// secondary target) shimmering through flowing ripples over the river bottom.
uniform sampler2D bumpmap;
uniform sampler2D diffuse;
uniform sampler2D flow;
uniform sampler2D overlay;
uniform float time;
uniform vec2 viewport;

in vec2 vUV;
out vec4 outColour;

void main()
{
    vec2 dir = texture(flow, vUV * 0.2).rg * 2.0 - 1.0;
    vec3 n = texture(bumpmap, vUV * 2.0 + dir * fract(time) * 0.5).rgb * 2.0 - 1.0;
    vec2 screen = gl_FragCoord.xy * viewport + n.xy * 0.02;
    vec3 reflection = texture(overlay, screen).rgb;
    vec3 bottom = texture(diffuse, vUV * 3.0).rgb * vec3(0.35, 0.45, 0.5);
    float a = 0.35;
    outColour = vec4(bottom * a * 0.5 + reflection * 0.6, a);
}
