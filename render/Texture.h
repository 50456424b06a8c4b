// Textures: one base holding the GL name, the storage format and a mirror of the
// sampling parameters last sent to GL, and the four kinds the show uses (1D, 2D, cube
// map, renderbuffer). They create and fill their storage; binding them to units for
// drawing is the device's job (through a SamplerSet), reading files the loaders'.
#pragma once

#include "render/Enums.h"
#include "scene/Object.h"

#include <cstddef>
#include <cstdint>

// Mirror of a texture's sampling parameters; the initial values are GL's own defaults.
struct TextureParams {
    TextureFilter magFilter = TextureFilter::Linear;
    TextureFilter minFilter = TextureFilter::NearestMipmapLinear;
    TextureWrap wrapS = TextureWrap::Repeat;
    TextureWrap wrapT = TextureWrap::Repeat;
    TextureWrap wrapR = TextureWrap::Repeat;
    TextureSwizzle swizzle[4] = {TextureSwizzle::Red, TextureSwizzle::Green, TextureSwizzle::Blue, TextureSwizzle::Alpha};
    bool compare = false;
};

// The texture unit of every bind outside drawing (uploads, mipmap builds, copies): one
// that no sampler set uses, so such work never disturbs what the device has bound for
// drawing. The highest unit a GL 3.3 fragment stage is sure to have.
constexpr int32_t textureWorkUnit = 15;

inline bool isCompressed(TextureFormat format)
{
    return format >= TextureFormat::DXT1 && format <= TextureFormat::DXT5;
}
inline bool isUncompressed(TextureFormat format)
{
    return format < TextureFormat::DXT1;
}

// Bytes of `levels` mip levels (0 counts as 1) of a block-compressed image starting at
// width x height, each level half the one before and at least 1 x 1: the amount the
// compressed uploads read per face. 8 bytes per 4x4 block for DXT1, 16 otherwise.
size_t compressedImageSize(TextureFormat format, int32_t width, int32_t height, int32_t levels);

class Texture : public Object {
public:
    ~Texture() override;

    // Stores the format and the swizzle it reads with in the mirror; nothing is sent.
    void setFormat(TextureFormat newFormat);
    // Sends what differs from the mirror to the bound texture: filters and wraps when they
    // differ, the swizzle (uncompressed formats) and the compare mode always.
    void setParams(const TextureParams& wanted);
    // The mirror, to be modified and handed back to setParams.
    TextureParams params() const { return mirror; }

    // On the work unit (textureWorkUnit), which they leave active.
    void bind() const;
    void unbind() const;

    const TextureTarget target;
    TextureFormat format = TextureFormat::None;
    uint32_t name = 0;

protected:
    explicit Texture(TextureTarget kind) : target(kind) {}
    // Shared start of every create: the format, a new GL name, bound, and the parameters
    // a new texture starts with (no mipmap sampling; compare on for the depth formats).
    void generateBound(TextureFormat newFormat, bool clampToEdge);

private:
    void bindName(uint32_t object) const;

    TextureParams mirror;
};

class Texture1D : public Texture {
public:
    Texture1D() : Texture(TextureTarget::Texture1D) {}
    bool create(int32_t newWidth, TextureFormat newFormat);
    // Level 0 from pixels in the format's layout; the caller binds the texture.
    void upload(const void* pixels) const;

    int32_t width = 0;
};

class Texture2D : public Texture {
public:
    Texture2D() : Texture(TextureTarget::Texture2D) {}
    bool create(int32_t newWidth, int32_t newHeight, TextureFormat newFormat);
    // Level 0 from pixels in the format's layout; the caller binds the texture.
    void upload(const void* pixels) const;
    // `levels` compressed levels (0 counts as 1) stored back to back, as
    // compressedImageSize counts them; the caller binds the texture.
    void uploadCompressed(int32_t levels, const void* data) const;
    void generateMipmaps() const;
    // Level 0 from the bottom-left corner of the read framebuffer, the texture's size.
    void copyFromReadFramebuffer() const;

    int32_t width = 0;
    int32_t height = 0;
};

class TextureCube : public Texture {
public:
    TextureCube() : Texture(TextureTarget::CubeMap) {}
    bool create(int32_t newWidth, int32_t newHeight, TextureFormat newFormat);
    // The faces whose bit is set in faceMask (bit i = face i, +X -X +Y -Y +Z -Z) take
    // `levels` compressed levels each from data, back to back in face order; the other
    // faces get empty RGBA levels. The caller binds the texture.
    void uploadCompressed(uint32_t faceMask, int32_t levels, const void* data) const;

    int32_t width = 0;
    int32_t height = 0;
};

class RenderBuffer : public Texture {
public:
    RenderBuffer() : Texture(TextureTarget::Renderbuffer) {}
    bool create(int32_t newWidth, int32_t newHeight, TextureFormat newFormat);

    int32_t width = 0;
    int32_t height = 0;
};
