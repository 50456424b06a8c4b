// PNG and JPEG decoding into memory without GL, with libpng and libjpeg. Creating textures
// from the pixels is the image loaders' job. Both decoders check the header's size before
// they allocate for it and turn every library error into a false result with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// No image with a side above this is decoded: it would not fit in a texture, so a header
// claiming more is corrupt or unusable.
constexpr uint32_t largestImageSide = 16384;

struct DecodeOptions {
    bool premultiply = false;   // colour times alpha, (c * a) >> 8, for images with alpha
    bool bottomUp = true;       // first file row stored last (GL's row order)
    size_t rowAlignment = 1;    // rows padded to a multiple of this many bytes
    uint32_t maxSide = largestImageSide;
};

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA; 8 bits each
    size_t rowBytes = 0;   // width * channels, padded to the row alignment
    std::vector<uint8_t> pixels;
    bool endsEarly = false; // a JPEG file ended before its image did
};

inline size_t paddedRowBytes(size_t tightBytes, size_t alignment)
{
    return alignment > 1 ? (tightBytes + alignment - 1) / alignment * alignment : tightBytes;
}

// Decodes a PNG held in memory. Palette images, grey below 8 bits and any image with a
// transparency chunk are expanded to 8 bits per channel (a transparency chunk adds an
// alpha channel); 16-bit channels are cut to 8. Interlaced images are de-interlaced.
// Rejects an image whose raw data could not come out of the compressed bytes present
// (deflate expands at most 1032 to 1), so a corrupt size never turns into an allocation.
bool decodePNG(const uint8_t* data, size_t size, const DecodeOptions& options, DecodedImage& image,
               std::string& error);

// Decodes a baseline or progressive JPEG file to grey (greyscale files) or RGB. A file
// that ends early is completed as if an end-of-image marker followed, so its missing part
// decodes to flat colour instead of failing, and the image says so (endsEarly).
// premultiply is ignored (no alpha).
bool decodeJPEGFile(const std::string& path, const DecodeOptions& options, DecodedImage& image, std::string& error);
