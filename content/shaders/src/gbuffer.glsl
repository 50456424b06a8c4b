// The G-buffer layout, shared by the geometry programs that write it and the light,
// shadow, ambient-occlusion, particle and composition programs that read it. No
// #version: include it after the program's own, before the files that use it.
//   diffuse_specular  (RGBA8)    rgb: surface colour, a: specular strength 0..1.
//   normal_depth      (RGBA16F)  xyz: eye-space unit normal, w: the fragment's NDC depth
//                     (-1 near, 1 far), stored packed (packNormalDepth). Cleared to
//                     (0, 0, -1, 1) in unpacked form: nothing drawn there. A normal of
//                     length 0 marks a self-lit surface (the sky): lights and shadows
//                     leave it alone and the composition shows its colour as it is.
//   normal_depth_half (RGBA16F)  the same at half size, for the ambient occlusion.
// Readers unpack what they fetch (unpackNormalDepth); the rest of this file works on the
// unpacked form.
// Eye-space positions come back from the NDC depth through "projCoeffs", elements 0, 5,
// 11, 14 and 15 of the inverse projection:
//   w = ndc.z * c[3] + c[4];  eye = (ndc.x * c[0], ndc.y * c[1], c[2]) / w
// or, where only the camera's "ProjectionMatrix" is at hand, through that matrix.

// The sky is pinned just short of the far plane, at this NDC depth
// (deferred_geometry_cubemap); nothing drawn reads as the clear's 1. The line between
// the two lies halfway: the sky's depth comes back from the half-float store a step of
// 6e-8 to either side, so a line at the sky's own depth would lose it on every other
// triangle.
const float skyDepth = 0.99999;
const float gbufferEmptyDepth = 0.5 * (skyDepth + 1.0);

vec4 encodeDiffuse(vec3 colour, float specular)
{
    return vec4(colour, specular);
}

// The half-float targets keep 1 - depth: distant surfaces crowd towards an NDC depth of 1,
// where half floats step by 1/2048 - tenths of a unit at the far wall of a hall, ledges
// the lights and the occlusion would see as creases. Near 0 they stay fine-grained, a
// few parts in ten thousand of the distance at every depth. The packing is its own
// inverse.
vec4 packNormalDepth(vec4 normalDepth)
{
    return vec4(normalDepth.xyz, 1.0 - normalDepth.w);
}

vec4 unpackNormalDepth(vec4 stored)
{
    return packNormalDepth(stored);
}

// fragDepth is gl_FragCoord.z, the window depth 0..1; 1 - NDC depth is 2 - 2 fragDepth,
// taken straight from it so that no precision is lost near 1.
vec4 encodeNormalDepth(vec3 eyeNormal, float fragDepth)
{
    return vec4(normalize(eyeNormal), 2.0 - 2.0 * fragDepth);
}

vec4 encodeSelfLit(float fragDepth)
{
    return vec4(0.0, 0.0, 0.0, 2.0 - 2.0 * fragDepth);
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
