// The G-buffer contract shared by the geometry programs that fill it and the light,
// shadow, ambient-occlusion and composite programs that read it. No #version: include
// it after the program's own.
//
//   "diffuse_specular" (RGBA8):   rgb surface colour, a specular intensity 0..1
//   "normal_depth"     (RGBA32F): rgb unit normal in eye space, a linear depth
//                                 -z_eye / far, so 1 is the far plane
//   cleared to (0, 0, 0, 0) and (0, 0, -1, 1): depth 1 means nothing was drawn.
//
// Eye positions come back from the linear depth and the screen position with the five
// projection coefficients "projCoeffs" (elements 0, 5, 11, 14, 15 of the inverse
// projection), or with the projection matrix itself.

const float gbufferEmptyDepth = 0.99999;

// The far plane distance from the coefficients: -k11 / (k14 + k15).
float farFromCoefficients(float k[5])
{
    return -k[2] / (k[3] + k[4]);
}

// ndc in [-1, 1]^2, depth as stored; the distance along -z is depth * far.
vec3 eyeFromCoefficients(vec2 ndc, float depth, float k[5])
{
    float dist = depth * farFromCoefficients(k);
    return vec3(ndc * vec2(k[0], k[1]) * dist, -dist);
}

// The same from a perspective projection matrix (column-major as GLSL sees it).
float farFromProjection(mat4 projection)
{
    return projection[3][2] / (projection[2][2] + 1.0);
}

vec3 eyeFromProjection(vec2 ndc, float depth, mat4 projection)
{
    float dist = depth * farFromProjection(projection);
    return vec3(ndc / vec2(projection[0][0], projection[1][1]) * dist, -dist);
}

// What a geometry program writes: out vec4 slots 0 and 1.
vec4 encodeDiffuseSpecular(vec3 colour, float specular)
{
    return vec4(colour, specular);
}

// eyePosition is the fragment's eye-space position; projection the camera's.
vec4 encodeNormalDepth(vec3 eyeNormal, vec3 eyePosition, mat4 projection)
{
    return vec4(normalize(eyeNormal), -eyePosition.z / farFromProjection(projection));
}
