#version 330 core
#include <gbuffer.glsl>

// Spray and haze written into the G-buffer (blended; the depth's channel is masked, so
// the surfaces behind keep their depth): the sprite's shape, a bumpy normal leaning
// upwards, so the lamps over the river light the spray from whichever side they stand,
// and a noise texture breaking up the edge. The big haze puffs are thinner.
uniform sampler2D diffuse;
uniform sampler2D bumpmap;
uniform sampler2D noise;

in vec2 sUV;
in vec3 sEye;
in float sAlpha;
in vec3 sUp;
layout(location = 0) out vec4 outDiffuseSpecular;
layout(location = 1) out vec4 outNormalDepth;

void main()
{
    vec4 sprite = texture(diffuse, sUV);
    // Drops (sAlpha up to 1) break up finely into droplets; the thin puffs stay soft.
    float drop = step(0.4, sAlpha);
    float breakup = texture(noise, sUV * mix(0.5, 2.5, drop) + sEye.xy * 0.05).r;
    float a = sprite.a * smoothstep(mix(0.2, 0.45, drop), mix(0.6, 0.7, drop), breakup + 0.3) * sAlpha;
    if (a < 0.02)
        discard;
    vec3 n = normalize(texture(bumpmap, sUV).rgb * 2.0 - 1.0) + sUp * 1.5;
    outDiffuseSpecular = vec4(sprite.rgb / max(sprite.a, 1e-3), a);
    outNormalDepth = vec4(normalize(n), a);
}
