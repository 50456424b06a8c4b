// Fragment stage helpers of the G-buffer programs: the surface frame and normal mapping.
in vec3 vEyePosition;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBitangent;
in vec2 vUV;

layout(location = 0) out vec4 outDiffuseSpecular;
layout(location = 1) out vec4 outNormalDepth;

// Tangent-space normal from a "-dot3" map (0.5 = flat) to eye space.
vec3 bumpedNormal(vec3 mapped)
{
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 t = normalize(vTangent - n * dot(n, vTangent));
    vec3 b = cross(n, t) * sign(dot(cross(n, t), vBitangent) + 1e-6);
    vec3 m = mapped * 2.0 - 1.0;
    return normalize(t * m.x + b * m.y + n * m.z);
}

// Parallax offset of the texture coordinate from a height map (white = high).
vec2 parallax(sampler2D heightmap, vec2 uv, float scale)
{
    vec3 view = normalize(-vEyePosition);
    vec3 n = normalize(vNormal), t = normalize(vTangent), b = normalize(vBitangent);
    vec2 v = vec2(dot(view, t), dot(view, b)) / max(dot(view, n), 0.2);
    float h = texture(heightmap, uv).r;
    uv += v * (h - 0.5) * scale;
    h = texture(heightmap, uv).r;
    return uv + v * (h - 0.5) * scale * 0.5;
}

void writeGBuffer(vec3 colour, float specular, vec3 eyeNormal)
{
    outDiffuseSpecular = encodeDiffuse(colour, specular);
    outNormalDepth = encodeNormalDepth(eyeNormal, gl_FragCoord.z);
}

// For surfaces blended over the G-buffer: the normal target's alpha is not written, so
// the depth of the surface below stays, and the normal blends by the surface's alpha.
void writeGBufferBlended(vec3 colour, float specular, vec3 eyeNormal, float alpha)
{
    outDiffuseSpecular = vec4(colour, alpha);
    outNormalDepth = vec4(normalize(eyeNormal), alpha);
}
