/*
 * Parses and builds DDS files held in memory. readDDS checks the magic and total size first,
 * because the fixed-offset reads through field rely on them, then takes the format, dimensions and
 * face mask and compares the byte count they imply with what follows the header. The size
 * functions supply that arithmetic in 64 bits. writeDDS lays out the same fields from a DDSImage.
 * The image read points into the caller's buffer, which must therefore outlive it.
 */
#include "assets/DDSImage.h"

#include "assets/ByteReader.h"
#include "assets/Message.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

namespace {

constexpr uint32_t headerSize = 124;
constexpr size_t dataOffset = 4 + headerSize;
constexpr uint32_t cubeMapFlag = 0x200;
constexpr uint32_t firstFaceFlag = 0x400;

uint32_t field(const uint8_t* file, size_t offset)
{
    // The reader spans just these four bytes, so it cannot notice a short file; the caller must
    // have checked the size first.
    ByteReader in(file + offset, 4);
    uint32_t value = 0;
    in.u32(value);
    return value;
}

const struct {
    char code[5];
    TextureFormat format;
} fourCharacterCodes[] = {{"DXT1", TextureFormat::DXT1}, {"DXT3", TextureFormat::DXT3}, {"DXT5", TextureFormat::DXT5}};

bool formatFromCode(const uint8_t* code, TextureFormat& format)
{
    for (const auto& entry : fourCharacterCodes) {
        // Compares four bytes without the terminator, since the code in the file has none.
        if (std::memcmp(code, entry.code, 4) == 0) {
            format = entry.format;
            return true;
        }
    }
    return false;
}

// Printable form of a four-character code for messages.
std::string codeText(const uint8_t* code)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += code[i] >= 0x20 && code[i] < 0x7f ? char(code[i]) : '?';
    return text;
}

uint32_t fullChainLength(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    // One level plus one per halving of the longer side: 256 x 64 takes 8 halvings to reach 1, so
    // 9 levels.
    for (uint32_t side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

uint32_t faceCount(uint32_t mask)
{
    uint32_t count = 0;
    // Each step clears the lowest set bit: 0x05 becomes 0x04, then 0, which counts 2 faces.
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

} // namespace

uint32_t ddsBlockBytes(TextureFormat format)
{
    return format == TextureFormat::DXT1 ? 8 : 16;
}

uint64_t compressedLevelSize(uint32_t width, uint32_t height, TextureFormat format)
{
    // Widened before 3 is added, so a side near the 32-bit limit cannot wrap. A side of 5 needs (5
    // + 3) / 4 = 2 blocks.
    const uint64_t blocksWide = (uint64_t(std::max(width, 1u)) + 3) / 4;
    const uint64_t blocksHigh = (uint64_t(std::max(height, 1u)) + 3) / 4;
    return blocksWide * blocksHigh * ddsBlockBytes(format);
}

uint64_t compressedChainSize(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format)
{
    uint64_t total = 0;
    // An 8 x 8 DXT1 chain of 4 levels takes 32 + 8 + 8 + 8 = 56 bytes, as levels below 4 x 4 still
    // fill a block.
    for (uint32_t level = 0; level < std::max(levels, 1u); ++level) {
        total += compressedLevelSize(width, height, format);
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return total;
}

bool readDDS(const uint8_t* file, size_t size, uint32_t maxSide, DDSImage& image, std::string& error)
{
    // A failed read may leave the format and sizes filled in, but data stays null until every
    // check has passed.
    image = DDSImage();
    if (size < 4 || std::memcmp(file, "DDS ", 4) != 0) {
        error = "not a DDS file (no \"DDS \" magic)";
        return false;
    }
    if (size < dataOffset) {
        error = message("truncated header: %zu of %zu bytes", size, dataOffset);
        return false;
    }
    if (field(file, 4) != headerSize) {
        error = message("header size is %u, expected 124", field(file, 4));
        return false;
    }
    if (!formatFromCode(file + 84, image.format)) {
        error = "unsupported pixel format \"" + codeText(file + 84) + "\" (DXT1, DXT3 or DXT5 only)";
        return false;
    }

    image.height = std::max(field(file, 12), 1u);
    image.width = std::max(field(file, 16), 1u);
    const uint32_t linearSize = field(file, 20);
    image.depth = std::max(field(file, 24), 1u);
    image.levels = std::max(field(file, 28), 1u);
    const uint32_t caps2 = field(file, 112);
    // Dividing by the first face flag moves the six face bits down to bit 0: 0xFE00 gives 0x3f,
    // all faces, and 0x600 gives 1, the first face alone.
    if (caps2 & cubeMapFlag)
        image.faceMask = (caps2 / firstFaceFlag) & 0x3f;

    // Comes before the size arithmetic: bounded sides keep the chain short and its byte count
    // small.
    if (image.width > maxSide || image.height > maxSide) {
        error = message("%u x %u is larger than %u pixels on a side", image.width, image.height, maxSide);
        return false;
    }
    const uint32_t chainLength = fullChainLength(image.width, image.height);
    if (image.levels > chainLength) {
        error = message("mip-map count %u exceeds the %u levels of a %u x %u image", image.levels, chainLength,
                        image.width, image.height);
        return false;
    }

    // The file's own rule for how much data follows: the top level is the linear size when
    // given, every level spans ceil(depth / 4) block layers.
    const uint64_t depthBlocks = (uint64_t(image.depth) + 3) / 4;
    const uint64_t topLevel = compressedLevelSize(image.width, image.height, image.format);
    const uint64_t chain = compressedChainSize(image.width, image.height, image.levels, image.format);
    const uint64_t faceSize = ((linearSize ? linearSize : topLevel) + chain - topLevel) * depthBlocks;
    // A cube-map flag without any face flag leaves a 2D texture, which needs one face.
    const uint64_t faces = image.faceMask ? faceCount(image.faceMask) : 1;
    const size_t present = size - dataOffset;
    // The single face is tested first, so the product is formed only from a face size that already
    // fits in the file.
    if (faceSize > present || faceSize * faces > present) {
        error = message("truncated data: %" PRIu64 " faces of %" PRIu64 " bytes needed, %zu present", faces, faceSize,
                        present);
        return false;
    }
    const uint64_t dataSize = faceSize * faces;
    // The upload walks the 2D chain of every face present; the bytes read must cover it.
    if (chain * faces > dataSize) {
        error = message("linear size %u is smaller than the %" PRIu64 "-byte top level", linearSize, topLevel);
        return false;
    }
    image.data = file + dataOffset;
    image.dataSize = size_t(dataSize);
    return true;
}

std::vector<uint8_t> writeDDS(const DDSImage& image)
{
    std::vector<uint8_t> file(dataOffset + image.dataSize, 0);
    auto put = [&file](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[offset + i] = uint8_t(value >> (8 * i));
    };
    std::memcpy(file.data(), "DDS ", 4);
    put(4, headerSize);
    put(12, image.height);
    put(16, image.width);
    put(20, uint32_t(compressedLevelSize(image.width, image.height, image.format)));
    put(24, image.depth);
    put(28, image.levels);
    for (const auto& entry : fourCharacterCodes) {
        if (entry.format == image.format)
            std::memcpy(file.data() + 84, entry.code, 4);
    }
    // The reverse of the mask extraction in readDDS: 0x3f becomes 0xFC00, or 0xFE00 with the
    // cube-map flag.
    put(112, image.faceMask ? cubeMapFlag | image.faceMask * firstFaceFlag : 0);
    // An image without data may hold a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (image.dataSize)
        std::memcpy(file.data() + dataOffset, image.data, image.dataSize);
    return file;
}
