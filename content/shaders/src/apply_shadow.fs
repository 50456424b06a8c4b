#version 330 core
#include <gbuffer.glsl>
// A shadow-casting light's shadow, multiplied into the light buffer: 1 where the light
// reaches, down to `umbra` where the shadow map has something nearer to the light.
// "TextureMatrix" takes eye space to the map's texture space (x, y, depth); a 3 x 3
// percentage-closer filter "shadowTexelSize" apart softens the edge (the renderer sets it
// to two texels of its maps, for a wider penumbra). Empty and self-lit pixels stay as
// they are.

uniform sampler2D normal_depth;
uniform sampler2D shadow;
uniform vec2 viewport;
uniform float projCoeffs[5];
uniform vec2 shadowTexelSize;
uniform mat4 TextureMatrix;

out vec4 fragColour;

const float umbra = 0.35;
const float bias = 0.0015;

void main()
{
    vec2 at = gl_FragCoord.xy * viewport;
    vec4 nd = unpackNormalDepth(texture(normal_depth, at));
    if (!isLit(nd)) {
        fragColour = vec4(1.0);
        return;
    }
    vec3 p = eyePosition(at * 2.0 - 1.0, nd.w, projCoeffs);
    vec4 mapped = TextureMatrix * vec4(p, 1.0);
    vec3 t = mapped.xyz / mapped.w;
    if (any(lessThan(t, vec3(0.0))) || any(greaterThan(t, vec3(1.0)))) {
        fragColour = vec4(1.0);
        return;
    }
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += step(t.z - bias, texture(shadow, t.xy + vec2(x, y) * shadowTexelSize).r);
    fragColour = vec4(vec3(mix(umbra, 1.0, lit / 9.0)), 1.0);
}
