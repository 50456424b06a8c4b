// G-buffer layout, shared by every geometry, light and composition program.
//   diffuse_specular  rgb: surface colour, a: specular strength.
//   normal_depth      xyz: eye-space unit normal, w: the fragment's NDC depth (-1 near,
//                     1 far). Cleared to (0, 0, -1, 1): nothing drawn there. A normal of
//                     length 0 marks a self-lit surface (the sky): lights leave it alone
//                     and the composition shows its colour as it is.
// Eye-space positions come back from the NDC depth through projCoeffs, elements 0, 5,
// 11, 14 and 15 of the inverse projection:
//   w = ndc.z * c[3] + c[4];  eye = (ndc.x * c[0], ndc.y * c[1], c[2]) / w.

vec4 encodeDiffuse(vec3 colour, float specular)
{
    return vec4(colour, specular);
}

vec4 encodeNormalDepth(vec3 eyeNormal, float fragDepth)
{
    return vec4(normalize(eyeNormal), fragDepth * 2.0 - 1.0);
}

vec4 encodeSelfLit(float fragDepth)
{
    return vec4(0.0, 0.0, 0.0, fragDepth * 2.0 - 1.0);
}

bool isEmpty(vec4 normalDepth)
{
    return normalDepth.w >= 0.99999;
}

bool isSelfLit(vec4 normalDepth)
{
    return !isEmpty(normalDepth) && dot(normalDepth.xyz, normalDepth.xyz) < 0.25;
}

vec3 eyePosition(vec2 ndc, float depth, float c[5])
{
    float w = depth * c[3] + c[4];
    return vec3(ndc.x * c[0], ndc.y * c[1], c[2]) / w;
}
