#version 330 core
uniform sampler2D diffuse;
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
    vec4 c = texture(diffuse, vUV);
    outColour = vec4(c.rgb * paperLight(vNormal), c.a);
}
