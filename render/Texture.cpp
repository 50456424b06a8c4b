/*
 * Creates GL textures and renderbuffers, gives them storage and fills them. Texture creation
 * records the format, generates and binds a GL name, sets the starting parameters, allocates
 * storage if the format is uncompressed, and unbinds again. The mirror records parameter values,
 * so that filters and wrap modes go to GL only when they change. setParams and the upload methods
 * act on whatever is bound and do not bind the texture themselves, so the caller must call bind
 * first.
 */
#include "render/Texture.h"

#include "render/GL.h"
#include "render/GLTables.h"

#include <algorithm>

namespace {

bool isDepthFormatWithCompare(TextureFormat format)
{
    // Relies on every enum value between these two being such a format.
    return format >= TextureFormat::Depth16 && format <= TextureFormat::Depth24Stencil8;
}

size_t compressedLevelSize(TextureFormat format, int32_t width, int32_t height)
{
    const size_t blockBytes = format == TextureFormat::DXT1 ? 8 : 16;
    // A block covers 4x4 pixels and partial blocks count whole: 10x6 in DXT1 is 3 x 2 blocks of 8
    // bytes, 48 in all, and a 1x1 level still takes one block.
    return size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes;
}

// Calls visit(level, width, height) for `levels` mip levels (0 counts as 1), halving the
// size from one level to the next and keeping each side at least 1.
template <class Visit>
void forEachLevel(int32_t width, int32_t height, int32_t levels, Visit visit)
{
    for (int32_t level = 0; level < std::max(levels, 1); ++level) {
        // 8x2 with four levels gives 8x2, 4x1, 2x1 and 1x1; without the clamp the third would have
        // height 0.
        width = std::max(width, 1);
        height = std::max(height, 1);
        visit(level, width, height);
        width /= 2;
        height /= 2;
    }
}

// Uploads the compressed levels of one image (2D or one cube face) from data + offset
// and advances offset past them.
void uploadCompressedLevels(GLenum imageTarget, TextureFormat format, int32_t width, int32_t height, int32_t levels,
                            const unsigned char* data, size_t& offset)
{
    const GLenum internalFormat = formatInfo(format).internalFormat;
    forEachLevel(width, height, levels, [&](int32_t level, int32_t w, int32_t h) {
        const size_t size = compressedLevelSize(format, w, h);
        gl.CompressedTexImage2D(imageTarget, level, internalFormat, w, h, 0, GLsizei(size), data + offset);
        offset += size;
    });
}

// The texture must be bound to target on the active unit. Updating mirrored makes the next equal
// request send nothing.
template <class E>
void sendIfChanged(GLenum target, GLenum parameter, E& mirrored, E wanted)
{
    if (mirrored == wanted)
        return;
    gl.TexParameteri(target, parameter, GLint(toGL(wanted)));
    mirrored = wanted;
}

} // namespace

size_t compressedImageSize(TextureFormat format, int32_t width, int32_t height, int32_t levels)
{
    size_t total = 0;
    // An 8x8 DXT1 image with four levels takes 32 + 8 + 8 + 8 = 56 bytes. For a cube map this is
    // one face.
    forEachLevel(width, height, levels, [&](int32_t, int32_t w, int32_t h) { total += compressedLevelSize(format, w, h); });
    return total;
}

Texture::~Texture()
{
    if (!name)
        return;
    // Renderbuffers and textures have separate name spaces in GL, so each needs its own delete
    // call.
    if (target == TextureTarget::Renderbuffer)
        gl.DeleteRenderbuffers(1, &name);
    else
        gl.DeleteTextures(1, &name);
}

void Texture::setFormat(TextureFormat newFormat)
{
    format = newFormat;
    const gltables::TextureFormatInfo& info = formatInfo(format);
    // Only the mirror changes here; generateBound copies it and passes it to setParams, which
    // sends the swizzle to GL.
    if (info.setsSwizzle) {
        const gltables::SwizzleSet& s = info.swizzle;
        mirror.swizzle[0] = s.red;
        mirror.swizzle[1] = s.green;
        mirror.swizzle[2] = s.blue;
        mirror.swizzle[3] = s.alpha;
    }
}

void Texture::setParams(const TextureParams& wanted)
{
    const GLenum t = toGL(target);
    sendIfChanged(t, GL_TEXTURE_MAG_FILTER, mirror.magFilter, wanted.magFilter);
    sendIfChanged(t, GL_TEXTURE_MIN_FILTER, mirror.minFilter, wanted.minFilter);
    sendIfChanged(t, GL_TEXTURE_WRAP_S, mirror.wrapS, wanted.wrapS);
    sendIfChanged(t, GL_TEXTURE_WRAP_T, mirror.wrapT, wanted.wrapT);
    sendIfChanged(t, GL_TEXTURE_WRAP_R, mirror.wrapR, wanted.wrapR);
    if (isUncompressed(format)) {
        static constexpr GLenum swizzleParameters[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G,
                                                        GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
        for (int i = 0; i < 4; ++i) {
            // Sent without comparing, because setFormat may have put values in the mirror that GL
            // has not received yet.
            gl.TexParameteri(t, swizzleParameters[i], GLint(toGL(wanted.swizzle[i])));
            mirror.swizzle[i] = wanted.swizzle[i];
        }
    }
    gl.TexParameteri(t, GL_TEXTURE_COMPARE_MODE, wanted.compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
    mirror.compare = wanted.compare;
}

void Texture::bind() const
{
    bindName(name);
}

void Texture::unbind() const
{
    bindName(0);
}

void Texture::bindName(uint32_t object) const
{
    if (target == TextureTarget::Renderbuffer) {
        gl.BindRenderbuffer(GL_RENDERBUFFER, object);
        return;
    }
    // Selecting the work unit first leaves the bindings of other units as they are; the work unit
    // stays active afterwards.
    gl.ActiveTexture(GL_TEXTURE0 + GLenum(textureWorkUnit));
    gl.BindTexture(toGL(target), object);
}

void Texture::generateBound(TextureFormat newFormat, bool clampToEdge)
{
    setFormat(newFormat);
    gl.GenTextures(1, &name);
    bind();
    TextureParams start = mirror;
    // GL's default minification filter needs mipmaps, and a texture with level 0 alone would be
    // incomplete under it.
    start.minFilter = TextureFilter::Linear;
    if (isDepthFormatWithCompare(format))
        start.compare = true; // depth targets are read through shadow samplers
    if (clampToEdge)
        start.wrapS = start.wrapT = start.wrapR = TextureWrap::ClampToEdge;
    setParams(start);
}

bool Texture1D::create(int32_t newWidth, TextureFormat newFormat)
{
    width = newWidth;
    generateBound(newFormat, false);
    if (isUncompressed(format))
        upload(nullptr);
    unbind();
    return true;
}

void Texture1D::upload(const void* pixels) const
{
    const gltables::TextureFormatInfo& info = formatInfo(format);
    gl.TexImage1D(GL_TEXTURE_1D, 0, GLint(info.internalFormat), width, 0, info.pixelFormat, info.pixelType, pixels);
}

bool Texture2D::create(int32_t newWidth, int32_t newHeight, TextureFormat newFormat)
{
    width = newWidth;
    height = newHeight;
    generateBound(newFormat, false);
    // Null pixels allocate level 0 with undefined contents; a compressed format gets its storage
    // in uploadCompressed.
    if (isUncompressed(format))
        upload(nullptr);
    unbind();
    return true;
}

void Texture2D::upload(const void* pixels) const
{
    const gltables::TextureFormatInfo& info = formatInfo(format);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(info.internalFormat), width, height, 0, info.pixelFormat, info.pixelType,
                  pixels);
}

// data must hold compressedImageSize bytes for these levels, packed largest first without gaps.
void Texture2D::uploadCompressed(int32_t levels, const void* data) const
{
    size_t offset = 0;
    uploadCompressedLevels(GL_TEXTURE_2D, format, width, height, levels, static_cast<const unsigned char*>(data), offset);
}

void Texture2D::generateMipmaps() const
{
    bind();
    gl.GenerateMipmap(GL_TEXTURE_2D);
    unbind();
}

void Texture2D::copyFromReadFramebuffer() const
{
    bind();
    // Writes into existing level 0 storage, taking width x height pixels from the bottom-left
    // corner of the bound read framebuffer.
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    unbind();
}

bool TextureCube::create(int32_t newWidth, int32_t newHeight, TextureFormat newFormat)
{
    width = newWidth;
    height = newHeight;
    generateBound(newFormat, true);
    if (isUncompressed(format)) {
        const gltables::TextureFormatInfo& info = formatInfo(format);
        // A cube map is complete only when all six faces have the same size and format.
        for (GLenum face : gltables::cubeFace)
            gl.TexImage2D(face, 0, GLint(info.internalFormat), width, height, 0, info.pixelFormat, info.pixelType,
                          nullptr);
    }
    unbind();
    return true;
}

void TextureCube::uploadCompressed(uint32_t faceMask, int32_t levels, const void* data) const
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t offset = 0;
    for (int face = 0; face < cubeFaceCount; ++face) {
        const GLenum faceTarget = gltables::cubeFace[face];
        // The data holds only the faces in the mask, back to back: with mask 5 (binary 101), face
        // 2's bytes directly follow face 0's.
        if (faceMask & (1u << face)) {
            uploadCompressedLevels(faceTarget, format, width, height, levels, bytes, offset);
            continue;
        }
        // A face the data lacks still needs storage, or the cube map is incomplete.
        forEachLevel(width, height, levels, [&](int32_t level, int32_t w, int32_t h) {
            gl.TexImage2D(faceTarget, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        });
    }
}

bool RenderBuffer::create(int32_t newWidth, int32_t newHeight, TextureFormat newFormat)
{
    width = newWidth;
    height = newHeight;
    // There is no setParams call, as renderbuffers are not sampled and have no texture parameters.
    setFormat(newFormat);
    gl.GenRenderbuffers(1, &name);
    bind();
    gl.RenderbufferStorage(GL_RENDERBUFFER, formatInfo(format).internalFormat, width, height);
    unbind();
    return true;
}
