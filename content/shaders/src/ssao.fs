#version 330 core
#include <gbuffer.glsl>

// Ambient occlusion and one bounce of light, at half size: nearby samples that stand in
// front of the surface's tangent plane occlude it (alpha); the lit colour of samples the
// surface faces is gathered as bounced light (rgb).
uniform sampler2D normal_depth;       // the half-size copy
uniform sampler2D light_accumulation;
uniform vec2 gi_radius;
uniform vec2 ao_radius;

in vec2 vUV;
out vec4 outOcclusion;

void main()
{
    vec4 centre = texture(normal_depth, vUV);
    if (isEmpty(centre) || isSelfLit(centre)) {
        outOcclusion = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    const int taps = 12;
    float occlusion = 0.0;
    vec3 bounce = vec3(0.0);
    float spin = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    for (int i = 0; i < taps; ++i) {
        float a = spin + float(i) * 2.3999632;
        float r = (float(i) + 0.5) / float(taps);
        vec2 dir = vec2(cos(a), sin(a)) * r;
        vec4 s = texture(normal_depth, vUV + dir * ao_radius);
        float closer = centre.w - s.w;
        float facing = max(dot(centre.xyz, normalize(vec3(dir, closer * 60.0))), 0.0);
        occlusion += smoothstep(0.0002, 0.002, closer) * (1.0 - smoothstep(0.01, 0.03, closer)) * (0.5 + 0.5 * facing);
        vec2 g = vUV + dir * gi_radius;
        bounce += textureLod(light_accumulation, g, 3.0).rgb * max(dot(centre.xyz, -texture(normal_depth, g).xyz), 0.0);
    }
    outOcclusion = vec4(bounce / float(taps), clamp(1.0 - occlusion / float(taps) * 1.4, 0.0, 1.0));
}
