// Cut paper as the intro's paper programs shade it: lit from above and behind the viewer,
// with a fibre grain (long thin fibres crossing at an angle, and specks) that mottles the
// printed colour a little. Colours stay premultiplied, as they are blended (One,
// OneMinusSrcAlpha).
float paperHash(vec2 p)
{
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float paperNoise(vec2 p)
{
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(paperHash(i), paperHash(i + vec2(1.0, 0.0)), f.x),
               mix(paperHash(i + vec2(0.0, 1.0)), paperHash(i + vec2(1.0, 1.0)), f.x), f.y);
}

// Around 1: darker along fibres and specks, lighter between them.
float paperFibre(vec2 uv)
{
    float along = paperNoise(uv * vec2(220.0, 14.0));
    float across = paperNoise(mat2(0.8, -0.6, 0.6, 0.8) * uv * vec2(190.0, 12.0));
    float speck = paperNoise(uv * 520.0);
    return 0.9 + 0.09 * (along + across) + 0.06 * smoothstep(0.75, 0.95, speck) - 0.08 * smoothstep(0.8, 1.0, 1.0 - speck);
}

float paperLight(vec3 n)
{
    n = normalize(n);
    return 0.6 + 0.45 * max(dot(n, normalize(vec3(0.3, 0.8, 0.5))), 0.0);
}

vec4 paper(vec4 printed, vec3 normal, vec2 uv)
{
    return vec4(printed.rgb * paperLight(normal) * paperFibre(uv), printed.a);
}
