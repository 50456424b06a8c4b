#version 330 core
// The river the paper pieces float on. Its stony bottom shows through the water, bent by
// ripples that slide along the flow map in two cross-faded phases (so they never jump)
// and lit in bands where they gather the light; the mirrored picture ("overlay", drawn
// this frame into the secondary target in window coordinates) lies on top, more of it
// and of the dusk sky the further off the water is, with small glints. Opaque: nothing
// lies under the water but its bottom.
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

    vec2 screen = gl_FragCoord.xy * viewport;
    float far = smoothstep(0.15, 1.0, screen.y);

    // The bottom through the water: bent by the ripples, brighter where they focus light.
    vec3 bottom = texture(diffuse, vUV * 0.5 + n.xy * 0.06).rgb;
    float caustic = 0.7 + 0.9 * smoothstep(0.3, 0.95, dot(n, normalize(vec3(0.35, 0.45, 0.8))));
    vec3 water = vec3(0.08, 0.2, 0.24) * (0.85 + 0.35 * n.y);
    vec3 body = mix(bottom * vec3(0.55, 0.72, 0.7) * caustic, water, 0.55 + 0.3 * far);

    // Sky and mirror on top, the mirror being premultiplied.
    float reflectivity = mix(0.3, 0.7, far);
    vec3 sky = mix(vec3(0.11, 0.15, 0.24), vec3(0.2, 0.25, 0.36), far);
    vec3 surface = mix(body, sky, reflectivity * 0.45);
    vec4 mirrored = textureLod(overlay, screen + n.xy * 0.02, 0.7);
    surface = surface * (1.0 - reflectivity * mirrored.a) + mirrored.rgb * reflectivity;
    float glint = pow(max(n.x * 0.6 + n.y * 0.8, 0.0), 24.0) * 0.35;
    outColour = vec4(surface + vec3(0.75, 0.85, 1.0) * glint, 1.0);
}
