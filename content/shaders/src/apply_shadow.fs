#version 330 core
#include <gbuffer.glsl>

// Darkens the light buffer where the shadow map sees something nearer to the light.
uniform sampler2D normal_depth;
uniform sampler2D shadow;
uniform vec2 viewport;
uniform float projCoeffs[5];
uniform vec2 shadowTexelSize;
uniform mat4 TextureMatrix; // eye space to shadow-map texture space

out vec4 outShade;

void main()
{
    vec2 uv = gl_FragCoord.xy * viewport;
    vec4 nd = texture(normal_depth, uv);
    if (isEmpty(nd) || isSelfLit(nd)) {
        outShade = vec4(1.0);
        return;
    }
    vec3 eye = eyePosition(uv * 2.0 - 1.0, nd.w, projCoeffs);
    vec4 s = TextureMatrix * vec4(eye + nd.xyz * 0.05, 1.0);
    s.xyz /= s.w;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += s.z - 0.002 <= texture(shadow, s.xy + vec2(x, y) * shadowTexelSize).r ? 1.0 : 0.0;
    lit /= 9.0;
    outShade = vec4(vec3(mix(0.45, 1.0, lit)), 1.0);
}
