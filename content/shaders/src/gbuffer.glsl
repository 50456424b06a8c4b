// The G-buffer layout, shared by the geometry programs that write it and the light,
// shadow, ambient-occlusion, particle and composition programs that read it. No
// #version: include it after the program's own, before the files that use it.
//   diffuse_specular  (RGBA8)    rgb: surface colour, a: specular strength 0..1.
//   normal_depth      (RGBA32F)  xyz: eye-space unit normal, w: the fragment's NDC depth
//                     (-1 near, 1 far). Cleared to (0, 0, -1, 1): nothing drawn there. A
//                     normal of length 0 marks a self-lit surface (the sky): lights and
//                     shadows leave it alone and the composition shows its colour as it is.
// Eye-space positions come back from the NDC depth through "projCoeffs", elements 0, 5,
// 11, 14 and 15 of the inverse projection:
//   w = ndc.z * c[3] + c[4];  eye = (ndc.x * c[0], ndc.y * c[1], c[2]) / w
// or, where only the camera's "ProjectionMatrix" is at hand, through that matrix.

const float gbufferEmptyDepth = 0.99999;

vec4 encodeDiffuse(vec3 colour, float specular)
{
    return vec4(colour, specular);
}

// fragDepth is gl_FragCoord.z, the window depth 0..1.
vec4 encodeNormalDepth(vec3 eyeNormal, float fragDepth)
{
    return vec4(normalize(eyeNormal), fragDepth * 2.0 - 1.0);
}

vec4 encodeSelfLit(float fragDepth)
{
    return vec4(0.0, 0.0, 0.0, fragDepth * 2.0 - 1.0);
}

// The half-size copy the ambient occlusion reads ("normal_depth_half", RGBA16F) keeps
// 1 - depth instead: distant surfaces crowd towards an NDC depth of 1, where half floats
// step by 1/2048 - tenths of a unit at the far wall of a hall, ledges the occlusion sees
// as creases. Below 1 they stay fine-grained.
vec4 packHalfNormalDepth(vec4 normalDepth)
{
    return vec4(normalDepth.xyz, 1.0 - normalDepth.w);
}

vec4 unpackHalfNormalDepth(vec4 halfNormalDepth)
{
    return vec4(halfNormalDepth.xyz, 1.0 - halfNormalDepth.w);
}

bool isEmpty(vec4 normalDepth)
{
    return normalDepth.w >= gbufferEmptyDepth;
}

bool isSelfLit(vec4 normalDepth)
{
    return !isEmpty(normalDepth) && dot(normalDepth.xyz, normalDepth.xyz) < 0.25;
}

// A surface the lights shade: drawn, and with a normal.
bool isLit(vec4 normalDepth)
{
    return !isEmpty(normalDepth) && !isSelfLit(normalDepth);
}

// ndc.xy in [-1, 1]^2 across the target, depth as stored.
vec3 eyePosition(vec2 ndc, float depth, float c[5])
{
    float w = depth * c[3] + c[4];
    return vec3(ndc.x * c[0], ndc.y * c[1], c[2]) / w;
}

// The same from a perspective projection (column-major, as GLSL sees it).
vec3 eyePositionFromProjection(vec2 ndc, float depth, mat4 projection)
{
    float z = -projection[3][2] / (depth + projection[2][2]);
    return vec3(ndc * -z / vec2(projection[0][0], projection[1][1]), z);
}

// Distance along the view axis from the NDC depth, with "CameraRange" = (near, far,
// far - near, -near * far): far where nothing was drawn.
float eyeDistance(float depth, vec4 cameraRange)
{
    return -cameraRange.w / (cameraRange.y - (depth * 0.5 + 0.5) * cameraRange.z);
}
