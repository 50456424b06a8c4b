// DDS reading without GL: checks a whole DDS file held in memory and describes its
// block-compressed data (DXT1, DXT3, DXT5; 2D or cube map; with or without mip levels).
// Creating the texture is DDSLoader's job. Nothing is read or handed on until the header's
// sizes are known to fit the bytes the file really holds.
//
// Header fields used (little-endian, offsets from the start of the file): 0 "DDS ",
// 4 header size 124, 12 height, 16 width, 20 linear size (top level; 0 = computed),
// 24 depth, 28 mip-map count, 84 four-character code, 112 caps2 (0x200 cube map,
// 0x400..0x8000 faces +X, -X, +Y, -Y, +Z, -Z). Data starts at 128: faces in face order,
// each with its whole mip chain.
#pragma once

#include "render/Enums.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DDSImage {
    TextureFormat format = TextureFormat::DXT1; // DXT1, DXT3 or DXT5
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t levels = 1;   // at least 1
    uint32_t faceMask = 0; // bit i = cube face i present; 0 for a 2D texture
    const uint8_t* data = nullptr; // points into the file buffer
    size_t dataSize = 0;
};

// Bytes per 4x4 block: 8 for DXT1, 16 for DXT3 and DXT5.
uint32_t ddsBlockBytes(TextureFormat format);

// Bytes of one compressed level of w x h (0 counts as 1), in whole blocks.
uint64_t compressedLevelSize(uint32_t width, uint32_t height, TextureFormat format);

// Bytes of a mip chain of `levels` levels from w x h, halving with a floor of 1: what one
// compressed upload of a face consumes.
uint64_t compressedChainSize(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format);

// Reads and checks a whole DDS file. Beyond magic, header size and four-character code it
// rejects a side above maxSide, a mip count longer than the full chain, a file shorter than
// its data, and a linear size too small for what the upload of its levels consumes.
// On failure `error` says why.
bool readDDS(const uint8_t* data, size_t size, uint32_t maxSide, DDSImage& image, std::string& error);

// The DDS file for an image: header with the top level's linear size, the mip count, and
// for a face mask the cube-map and face flags, then dataSize bytes of data.
// Content tools write textures with it; readDDS(writeDDS(i)) gives i back.
std::vector<uint8_t> writeDDS(const DDSImage& image);
