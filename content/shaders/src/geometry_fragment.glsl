// Fragment stage helpers of the G-buffer programs: the surface frame and normal mapping.
in vec3 vEyePosition;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBitangent;
in vec2 vUV;

layout(location = 0) out vec4 outDiffuseSpecular;
layout(location = 1) out vec4 outNormalDepth;

// The surface's unit tangent and bitangent (along u and v) about the eye-space normal n.
// Without a tangent from the mesh they follow the texture coordinates across the pixel
// quad, so the frame turns with the surface and has no seam; where the coordinates do
// not change, any frame about n serves.
void surfaceFrame(vec3 n, out vec3 t, out vec3 b)
{
    if (dot(vTangent, vTangent) > 0.01) {
        t = normalize(vTangent - n * dot(n, vTangent));
        b = cross(n, t) * sign(dot(cross(n, t), vBitangent) + 1e-6);
        return;
    }
    vec3 dpx = dFdx(vEyePosition), dpy = dFdy(vEyePosition);
    vec2 dux = dFdx(vUV), duy = dFdy(vUV);
    vec3 py = cross(dpy, n), px = cross(n, dpx);
    vec3 tu = py * dux.x + px * duy.x, tv = py * dux.y + px * duy.y;
    if (dot(tu, tu) < 1e-20 || dot(tv, tv) < 1e-20) {
        t = normalize(abs(n.y) < 0.9 ? cross(vec3(0.0, 1.0, 0.0), n) : cross(n, vec3(1.0, 0.0, 0.0)));
        b = cross(n, t);
        return;
    }
    t = normalize(tu - n * dot(n, tu));
    b = normalize(tv - n * dot(n, tv));
}

// Tangent-space normal from a "-dot3" map (0.5 = flat) to eye space.
vec3 bumpedNormal(vec3 mapped)
{
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 t, b;
    surfaceFrame(n, t, b);
    vec3 m = mapped * 2.0 - 1.0;
    return normalize(t * m.x + b * m.y + n * m.z);
}

// Parallax offset of the texture coordinate from a height map (white = high).
vec2 parallax(sampler2D heightmap, vec2 uv, float scale)
{
    vec3 view = normalize(-vEyePosition);
    vec3 n = normalize(vNormal), t, b;
    surfaceFrame(n, t, b);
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
