// The one place where the render layer's enumerations (Enums.h) become GL constants.
// Every table is indexed by the enumeration's stored value; the order of each table is
// the order of its enumeration. Nothing here calls GL.
#pragma once

#include "render/Enums.h"

#include <GL/glew.h>

namespace gltables {

// toGL casts the enumerator to int and reads that row without a range check, so a new enumerator
// needs its row at the same position.
inline constexpr GLenum blendFactor[] = {
    GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
};
// GL_MIN and GL_MAX ignore the blend factors. GL_FUNC_SUBTRACT takes the destination from the
// source, and the reverse form the source from the destination.
inline constexpr GLenum blendOp[] = {GL_FUNC_ADD, GL_MIN, GL_MAX, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT};
// The order differs from GL's own numbering, which starts at GL_NEVER, so a stored value cannot be
// turned into a constant by adding an offset.
inline constexpr GLenum compareFunc[] = {GL_ALWAYS, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_NOTEQUAL, GL_GEQUAL, GL_GREATER, GL_NEVER};
// GL_INCR and GL_DECR stop at the ends of the range, the WRAP forms go round: with 8 stencil bits,
// 255 stays 255 under GL_INCR and becomes 0 under GL_INCR_WRAP.
inline constexpr GLenum stencilOp[] = {GL_ZERO, GL_KEEP, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
inline constexpr GLenum frontFace[] = {GL_CW, GL_CCW};
inline constexpr GLenum cullFace[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};

// Pack buffers receive pixels read back from GL; unpack buffers supply pixels for uploads.
inline constexpr GLenum bufferTarget[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER};
inline constexpr GLenum bufferAccess[] = {GL_READ_ONLY, GL_WRITE_ONLY, GL_READ_WRITE};
// Three rows each for stream, static and dynamic, and within each group draw, read, copy. The
// index is 3 * group + access, so static read is 3 * 1 + 1 = 4.
inline constexpr GLenum bufferUsage[] = {
    GL_STREAM_DRAW, GL_STREAM_READ, GL_STREAM_COPY, GL_STATIC_DRAW, GL_STATIC_READ, GL_STATIC_COPY,
    GL_DYNAMIC_DRAW, GL_DYNAMIC_READ, GL_DYNAMIC_COPY,
};
// The first three queries give counts; GL_ANY_SAMPLES_PASSED gives only a yes or no.
inline constexpr GLenum queryType[] = {
    GL_PRIMITIVES_GENERATED, GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, GL_SAMPLES_PASSED, GL_ANY_SAMPLES_PASSED,
};

// GL_RENDERBUFFER is not a texture target for GL: it goes to the renderbuffer calls, and
// BindTexture would reject it.
inline constexpr GLenum textureTarget[] = {
    GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_RENDERBUFFER, GL_TEXTURE_BUFFER,
};
// Only the first two rows are valid for magnification. The other four read mip levels and belong
// to minification.
inline constexpr GLenum textureFilter[] = {
    GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
    GL_LINEAR_MIPMAP_LINEAR,
};
inline constexpr GLenum textureWrap[] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_CLAMP_TO_BORDER, GL_MIRRORED_REPEAT};
// The last two rows are constants rather than channels, with one before zero.
inline constexpr GLenum textureSwizzle[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA, GL_ONE, GL_ZERO};
// The colour points must stay first and in sequence: Framebuffer numbers its slots by this order
// and takes every point up to Color3 as a colour target.
inline constexpr GLenum attachmentPoint[] = {
    GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3,
    GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT, GL_DEPTH_STENCIL_ATTACHMENT,
};
// Cube faces in face-index order: +X, -X, +Y, -Y, +Z, -Z.
inline constexpr GLenum cubeFace[] = {
    GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
};
inline constexpr GLenum shaderType[] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_GEOMETRY_SHADER};

// A storage format: how GL stores it, how pixels are handed over, and the swizzle that
// makes it read sensibly in shaders (grey for one channel, depth in all four). Compressed
// formats have no pixel format or type; they, None and the two 32F depth formats leave
// the swizzle alone.
struct SwizzleSet {
    // Each member names the stored channel, or the constant, that a shader reads in that place.
    TextureSwizzle red, green, blue, alpha;
};
inline constexpr SwizzleSet identitySwizzle{TextureSwizzle::Red, TextureSwizzle::Green, TextureSwizzle::Blue, TextureSwizzle::Alpha};
// A stored 0.5 reads as (0.5, 0.5, 0.5, 1).
inline constexpr SwizzleSet greyOpaque{TextureSwizzle::Red, TextureSwizzle::Red, TextureSwizzle::Red, TextureSwizzle::One};
// The second channel serves as alpha: a stored (0.5, 0.2) reads as (0.5, 0.5, 0.5, 0.2).
inline constexpr SwizzleSet greyAlpha{TextureSwizzle::Red, TextureSwizzle::Red, TextureSwizzle::Red, TextureSwizzle::Green};
// Alpha is fixed at 1, as the format stores none.
inline constexpr SwizzleSet colourOpaque{TextureSwizzle::Red, TextureSwizzle::Green, TextureSwizzle::Blue, TextureSwizzle::One};
inline constexpr SwizzleSet depthEverywhere{TextureSwizzle::Red, TextureSwizzle::Red, TextureSwizzle::Red, TextureSwizzle::Red};

// One row of textureFormat. The pixel format and type describe the data in client memory, which
// may differ from the storage: 24-bit depth is handed over as floats.
struct TextureFormatInfo {
    GLenum internalFormat;
    GLenum pixelFormat;
    GLenum pixelType;
    // When false, the swizzle member is a mere filler. RGBA8 has true together with the identity,
    // which makes the identity an explicit setting there.
    bool setsSwizzle;
    SwizzleSet swizzle;
};

// Rows follow the order of TextureFormat. In the packed 24/8 row one 32-bit value carries depth
// and stencil together. The last row, all zero, names no GL format, so its values must not reach a
// storage call.
inline constexpr TextureFormatInfo textureFormat[] = {
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE, true, greyOpaque},
    {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, true, greyAlpha},
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, true, colourOpaque},
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true, identitySwizzle},
    {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, true, depthEverywhere},
    {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, true, depthEverywhere},
    {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_FLOAT, true, depthEverywhere},
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true, depthEverywhere},
    {GL_R16F, GL_RED, GL_HALF_FLOAT, true, greyOpaque},
    {GL_R32F, GL_RED, GL_FLOAT, true, greyOpaque},
    {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false, identitySwizzle},
    {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, true, identitySwizzle},
    {GL_RGBA32F, GL_RGBA, GL_FLOAT, true, identitySwizzle},
    {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, false, identitySwizzle},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, false, identitySwizzle},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, false, identitySwizzle},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, false, identitySwizzle},
    {0, 0, 0, false, identitySwizzle},
};

} // namespace gltables

// The overloads are told apart by the enumeration's type, so a plain integer does not compile here
// and a value cannot land in the wrong table.
inline GLenum toGL(BlendFactor v) { return gltables::blendFactor[int(v)]; }
inline GLenum toGL(BlendOp v) { return gltables::blendOp[int(v)]; }
inline GLenum toGL(CompareFunc v) { return gltables::compareFunc[int(v)]; }
inline GLenum toGL(StencilOp v) { return gltables::stencilOp[int(v)]; }
inline GLenum toGL(FrontFace v) { return gltables::frontFace[int(v)]; }
inline GLenum toGL(CullFace v) { return gltables::cullFace[int(v)]; }
inline GLenum toGL(BufferTarget v) { return gltables::bufferTarget[int(v)]; }
inline GLenum toGL(BufferAccess v) { return gltables::bufferAccess[int(v)]; }
inline GLenum toGL(BufferUsage v) { return gltables::bufferUsage[int(v)]; }
inline GLenum toGL(QueryType v) { return gltables::queryType[int(v)]; }
inline GLenum toGL(TextureTarget v) { return gltables::textureTarget[int(v)]; }
inline GLenum toGL(TextureFilter v) { return gltables::textureFilter[int(v)]; }
inline GLenum toGL(TextureWrap v) { return gltables::textureWrap[int(v)]; }
inline GLenum toGL(TextureSwizzle v) { return gltables::textureSwizzle[int(v)]; }
inline GLenum toGL(AttachmentPoint v) { return gltables::attachmentPoint[int(v)]; }
inline GLenum toGL(ShaderType v) { return gltables::shaderType[int(v)]; }
// Returns a reference into the constant table, so it stays valid for the whole run.
inline const gltables::TextureFormatInfo& formatInfo(TextureFormat v) { return gltables::textureFormat[int(v)]; }
