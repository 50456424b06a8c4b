#version 330 core
#include <gbuffer.glsl>
// Ambient occlusion and one bounce of nearby light, at half size. Samples spiral over a
// disc of "ao_radius" (and "gi_radius" for the bounce) in texture units, turned per pixel
// so the pattern does not band. Each sample is a real eye-space point (rebuilt with the
// camera projection that the device hands to every program); it occludes by how far it
// rises above the surface's tangent plane, and only when it is near: a sample on a
// distant foreground object weighs nothing, which keeps dark haloes off silhouettes.
// Empty and self-lit pixels stay open; empty samples occlude nothing, and only lit ones
// (with a normal) bounce light.
// Output: rgb bounced light, a visibility (1 = open).

uniform sampler2D normal_depth;
uniform sampler2D light_accumulation;
uniform vec2 gi_radius;
uniform vec2 ao_radius;
uniform mat4 ProjectionMatrix;

in vec2 vUV;
out vec4 fragColour;

const int sampleCount = 12;
const float strength = 1.6;
const float bounce = 0.35;
const float goldenAngle = 2.3999632;

// The texel a sample falls in, and its centre: the point is rebuilt where its depth was
// taken, or an oblique surface would seem to rise and fall within each texel.
vec2 texelCentre(vec2 at)
{
    vec2 size = vec2(textureSize(normal_depth, 0));
    return (floor(at * size) + 0.5) / size;
}

vec4 normalDepthAt(vec2 at)
{
    return unpackNormalDepth(textureLod(normal_depth, at, 0.0));
}

// Point i of the spiral over the unit disc, turned by `turn`.
vec2 spiral(int i, float turn)
{
    float r = sqrt((float(i) + 0.5) / float(sampleCount));
    float a = turn + float(i) * goldenAngle;
    return vec2(cos(a), sin(a)) * r;
}

vec3 eyeAt(vec2 at, float depth)
{
    return eyePositionFromProjection(at * 2.0 - 1.0, depth, ProjectionMatrix);
}

void main()
{
    vec4 centre = normalDepthAt(vUV);
    if (!isLit(centre)) {
        fragColour = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    vec3 p = eyeAt(vUV, centre.w);
    vec3 n = normalize(centre.xyz);
    // Eye-space size of the disc at this depth, for the range check.
    float reach = ao_radius.x * 2.0 * -p.z / ProjectionMatrix[0][0];
    float turn = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));

    float occlusion = 0.0;
    for (int i = 0; i < sampleCount; ++i) {
        vec2 at = texelCentre(vUV + spiral(i, turn) * ao_radius);
        vec4 s = normalDepthAt(at);
        if (!isEmpty(s)) {
            vec3 v = eyeAt(at, s.w) - p;
            float len = length(v);
            float near = 1.0 - smoothstep(reach, 2.0 * reach, len);
            occlusion += max(dot(n, v) / max(len, 1.0e-4) - 0.1, 0.0) * near;
        }
    }
    // The bounce is faint and smooth: it gathers from every other point of the spiral,
    // which saves two fetches for each point it leaves out.
    vec3 bounced = vec3(0.0);
    for (int i = 0; i < sampleCount; i += 2) {
        vec2 from = texelCentre(vUV + spiral(i, turn) * gi_radius);
        vec4 g = normalDepthAt(from);
        if (isLit(g)) {
            vec3 v = eyeAt(from, g.w) - p;
            float len = length(v);
            float facing = max(dot(n, v) / max(len, 1.0e-4), 0.0) * max(dot(normalize(g.xyz), -v) / max(len, 1.0e-4), 0.0);
            float near = 1.0 - smoothstep(reach, 2.0 * reach, len);
            bounced += textureLod(light_accumulation, from, 2.0).rgb * facing * near;
        }
    }
    float visibility = clamp(1.0 - strength * occlusion / float(sampleCount), 0.0, 1.0);
    fragColour = vec4(bounced * (bounce / float(sampleCount / 2)), visibility);
}
