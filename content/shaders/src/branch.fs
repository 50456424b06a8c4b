#version 330 core
// Paper ribbons that grow as the music plays: v along a ribbon is its curve's time in
// beats, and only what lies before "time" is drawn, the newest part fading in.
uniform sampler2D diffuse;
uniform float time;
in vec3 vNormal;
in vec2 vUV;
out vec4 outColour;

// Paper lit from above and behind the viewer; colours are premultiplied, as they are
// blended (One, OneMinusSrcAlpha).
float paperLight(vec3 n)
{
    n = normalize(n);
    return 0.6 + 0.45 * max(dot(n, normalize(vec3(0.3, 0.8, 0.5))), 0.0);
}

void main()
{
    float grown = clamp((time - vUV.y) * 2.0, 0.0, 1.0);
    if (grown <= 0.0)
        discard;
    vec4 c = texture(diffuse, vec2(vUV.x, fract(vUV.y * 0.5)));
    outColour = vec4(c.rgb * paperLight(vNormal), c.a) * grown;
}
