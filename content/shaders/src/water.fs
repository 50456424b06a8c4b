#version 330 core
// The film of water over the paper river. Ripples from the dot3 map slide along the
// flow map in two cross-faded phases (so they never jump), bend the mirrored picture
// ("overlay", drawn this frame into the secondary target in window coordinates) and
// catch small glints; the river bottom shows faintly through. Premultiplied output: the
// paper below keeps 70 % of its light.
uniform sampler2D bumpmap;
uniform sampler2D diffuse;
uniform sampler2D flow;
uniform sampler2D overlay;
uniform float time; // a thirty-second of the beat, plus one
uniform vec2 viewport;

in vec2 vUV;
out vec4 outColour;

vec3 ripple(vec2 uv, vec2 drift, float phase)
{
    return texture(bumpmap, uv - drift * phase).rgb * 2.0 - 1.0;
}

void main()
{
    vec2 drift = (texture(flow, vUV * 0.05).rg * 2.0 - 1.0) * 0.8;
    float t = time * 8.0; // a phase every four beats
    float p0 = fract(t), p1 = fract(t + 0.5);
    vec3 n0 = ripple(vUV * 1.5, drift, p0);
    vec3 n1 = ripple(vUV * 1.5 + vec2(0.37, 0.61), drift, p1);
    vec3 n = normalize(mix(n0, n1, abs(p0 * 2.0 - 1.0)) + vec3(0.0, 0.0, 0.6));

    vec2 screen = gl_FragCoord.xy * viewport + n.xy * 0.02;
    vec4 mirrored = textureLod(overlay, screen, 0.7);
    vec3 bottom = texture(diffuse, vUV * 0.5).rgb;
    float glint = pow(max(n.x * 0.6 + n.y * 0.8, 0.0), 24.0) * 0.35;

    // Deep water tinted by the bottom, a sheen where the ripples face the sky.
    float sheen = smoothstep(0.6, 1.0, n.y * 0.5 + 0.5) * 0.06;
    vec3 body = mix(vec3(0.02, 0.05, 0.08), bottom * 0.15, 0.5) + vec3(0.25, 0.35, 0.45) * sheen;
    float a = 0.3;
    outColour = vec4(body * a + mirrored.rgb * 0.5 + vec3(0.75, 0.85, 1.0) * glint, a);
}
