// The image loaders: PNG (libpng, optional premultiplied alpha), JPEG (libjpeg) and DDS
// (the engine's own reader of DXT1/3/5 2D and cube-map files). Each turns a file into a
// GPU texture, unbound when it is returned; sampling parameters beyond what the kind sets
// up are the caller's (the texture registry's) business.
#pragma once

#include "assets/Loader.h"

#include <vector>

// "png:PNG", from memory, stream or file. Height 1 gives a Texture1D, otherwise a
// Texture2D: R8 (grey), RG8 (grey and alpha), RGB8 (RGB, palette) or RGBA8 (RGBA, and any
// image with a transparency chunk, which expands to an alpha channel).
class PNGLoader : public ImageLoader {
public:
    PNGLoader() : ImageLoader("png:PNG") {}

    Ref<Object> loadFromMemory(const uint8_t* bytes, size_t size) override;
    Ref<Object> loadFromStream(std::istream& in) override;
    Ref<Object> loadFromFile(const std::string& path) override;

    // Decodes a file into memory without creating a texture: rows top to bottom, no
    // padding, width * channels bytes each; premultiply applies. False (reason in
    // failure()) when the file cannot be read or decoded.
    bool decodePixels(const std::string& path, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height,
                      int32_t& channels);

    // When set, colour is multiplied by alpha while decoding: c = (c * a) >> 8.
    bool premultiply = false;

private:
    bool decodeFile(const std::string& path, const DecodeOptions& options, DecodedImage& image);
    Ref<Object> textureFrom(const uint8_t* bytes, size_t size);
};

// "jpg:jpeg:jif:jfif", from a file only. Greyscale files give R8, colour files RGB8; a
// file that ends early completes its image instead of failing.
class JPEGLoader : public ImageLoader {
public:
    JPEGLoader() : ImageLoader("jpg:jpeg:jif:jfif") {}

    Ref<Object> loadFromFile(const std::string& path) override;
};

// "dds:DDS", from a stream or a file. A cube-map file gives a TextureCube (faces the file
// lacks are allocated empty), anything else a Texture2D; with two or more mip levels the
// minification filter is LinearMipmapLinear.
class DDSLoader : public ImageLoader {
public:
    DDSLoader() : ImageLoader("dds:DDS") {}

    Ref<Object> loadFromStream(std::istream& in) override;
    Ref<Object> loadFromFile(const std::string& path) override;

private:
    Ref<Object> textureFrom(const std::vector<uint8_t>& file);
};
