// DDS reading: the size arithmetic of compressed mip chains, cube-map face masks, and
// rejection of headers that are wrong or promise more data than the file holds.
#include "assets/DDSImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A level takes its width and height in blocks of 4 x 4 pixels, rounded up and at least one each
// way, at 8 bytes a block for DXT1 and 16 for DXT3 and DXT5. So 64 x 16 is 16 * 4 blocks, 1024
// bytes, and each level from 4x1 down still costs a whole block.
TEST(CompressedSizes, FollowTheBlockGridPerLevel)
{
    // 64 x 16 DXT5, seven levels: 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1.
    EXPECT_EQ(compressedChainSize(64, 16, 7, TextureFormat::DXT5), 1024u + 256 + 64 + 32 + 16 + 16 + 16);
    // 5 x 3 DXT1: 16, 8 and 8 bytes for 5x3, 2x1 and 1x1.
    EXPECT_EQ(compressedLevelSize(5, 3, TextureFormat::DXT1), 16u);
    EXPECT_EQ(compressedChainSize(5, 3, 3, TextureFormat::DXT1), 16u + 8 + 8);
    // Even an empty size counts as one block.
    EXPECT_EQ(compressedLevelSize(0, 0, TextureFormat::DXT3), 16u);
    EXPECT_EQ(compressedChainSize(8, 8, 0, TextureFormat::DXT1), 32u); // 0 levels count as 1
}

// Tests describe an image with make, turn it into file bytes with writeDDS, often patch a header
// field, and read the result back. The image points into the data member, so both have to change
// together.
class DDSFile : public ::testing::Test {
protected:
    std::vector<uint8_t> data;
    DDSImage image;

    // A face mask of 0 stands for a plain 2D texture with one chain; otherwise every set bit adds
    // a full chain. For 8 x 4 DXT1 with three levels and mask 0x05 that is (16 + 8 + 8) * 2 = 64
    // bytes.
    void make(TextureFormat format, uint32_t width, uint32_t height, uint32_t levels, uint32_t faceMask)
    {
        image = DDSImage();
        image.format = format;
        image.width = width;
        image.height = height;
        image.levels = levels;
        image.faceMask = faceMask;
        const uint64_t faces = faceMask ? uint64_t(__builtin_popcount(faceMask)) : 1;
        data.resize(size_t(compressedChainSize(width, height, levels, format) * faces));
        // Counting bytes make data that was shifted or taken from the wrong place show up in a
        // comparison.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i);
        // Taken only after the resize, which may move the buffer. A later call to make likewise
        // ends the use of an earlier pointer.
        image.data = data.data();
        image.dataSize = data.size();
    }

    // Writes the value lowest byte first, the byte order of DDS headers. Offsets count from the
    // start of the file, magic included, and the file must already reach offset + 4.
    static void put32(std::vector<uint8_t>& file, size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            file[offset + i] = uint8_t(value >> (8 * i));
    }

    // The 16384 is the largest side accepted; a width of 16385 is refused below. The image read
    // points into the file's bytes, so the file has to outlive any use of its data.
    static bool read(const std::vector<uint8_t>& file, DDSImage& out, std::string& error)
    {
        return readDDS(file.data(), file.size(), 16384, out, error);
    }

    // Uses EXPECT rather than ASSERT because a fatal assertion cannot return from a function with
    // a result. If a file is wrongly accepted, the caller's search for a reason normally fails as
    // well.
    static std::string rejection(const std::vector<uint8_t>& file)
    {
        DDSImage out;
        std::string error;
        EXPECT_FALSE(read(file, out, error));
        EXPECT_FALSE(error.empty());
        return error;
    }
};

TEST_F(DDSFile, ReadsA2DChainAndItsData)
{
    make(TextureFormat::DXT5, 64, 16, 7, 0);
    const std::vector<uint8_t> file = writeDDS(image);
    DDSImage read;
    std::string error;
    // The class name is needed because the local image called read hides the helper.
    ASSERT_TRUE(DDSFile::read(file, read, error)) << error;
    EXPECT_EQ(read.format, TextureFormat::DXT5);
    EXPECT_EQ(read.width, 64u);
    EXPECT_EQ(read.height, 16u);
    EXPECT_EQ(read.levels, 7u);
    EXPECT_EQ(read.faceMask, 0u);
    EXPECT_EQ(read.dataSize, 1424u);
    // Pixel data follows 4 bytes of magic and 124 of header, and is pointed to in place rather
    // than copied.
    EXPECT_EQ(read.data, file.data() + 128);
    EXPECT_EQ(std::memcmp(read.data, data.data(), data.size()), 0);
}

TEST_F(DDSFile, CubeMapsReadTheFacesPresent)
{
    const struct {
        uint32_t mask;
        size_t faces;
    } cases[] = {{0x3F, 6}, {0x03, 2}, {0x20, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        make(TextureFormat::DXT1, 8, 8, 4, c.mask);
        DDSImage read;
        std::string error;
        // The file is a temporary that is gone after this statement, so only the mask and the size
        // are looked at afterwards, not the data pointer.
        ASSERT_TRUE(DDSFile::read(writeDDS(image), read, error)) << error;
        EXPECT_EQ(read.faceMask, c.mask);
        // One face is 8 x 8 DXT1 in four levels, 32 + 8 + 8 + 8 = 56 bytes, so six faces make 336.
        EXPECT_EQ(read.dataSize, c.faces * (32 + 8 + 8 + 8));
    }
}

TEST_F(DDSFile, CubeFlagWithoutFacesIsA2DTexture)
{
    make(TextureFormat::DXT1, 8, 8, 1, 0);
    std::vector<uint8_t> file = writeDDS(image);
    // Sets the cube-map flag in the second capabilities field while leaving all six face bits
    // clear.
    put32(file, 112, 0x200);
    DDSImage read;
    std::string error;
    ASSERT_TRUE(DDSFile::read(file, read, error)) << error;
    EXPECT_EQ(read.faceMask, 0u);
    EXPECT_EQ(read.dataSize, 32u);
    // The 32 bytes of that single face fill the file exactly, so one byte less must be noticed.
    file.resize(file.size() - 1);
    EXPECT_NE(rejection(file).find("truncated"), std::string::npos);
}

TEST_F(DDSFile, HeaderFieldRules)
{
    make(TextureFormat::DXT3, 1, 1, 1, 0);
    std::vector<uint8_t> base = writeDDS(image);
    base.resize(128 + 64); // room for the larger cases below

    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        uint32_t width, height, depth, levels;
        size_t dataSize;
    };
    // Zero in a size or count field reads as 1. A linear size above the computed 16 bytes is used
    // as given, and depth is rounded up to blocks too: 5 gives two layers of 16 bytes. The padded
    // file holds 64 data bytes, so bytes left over are accepted.
    const Case cases[] = {
        {"zero width", 16, 0, 1, 1, 1, 1, 16},
        {"zero height", 12, 0, 1, 1, 1, 1, 16},
        {"zero depth", 24, 0, 1, 1, 1, 1, 16},
        {"zero mip count", 28, 0, 1, 1, 1, 1, 16},
        {"zero linear size is computed", 20, 0, 1, 1, 1, 1, 16},
        {"larger linear size is read", 20, 48, 1, 1, 1, 1, 48},
        {"depth 5 spans two block layers", 24, 5, 1, 1, 5, 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = base;
        put32(file, c.offset, c.value);
        DDSImage read;
        std::string error;
        ASSERT_TRUE(DDSFile::read(file, read, error)) << error;
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_EQ(read.depth, c.depth);
        EXPECT_EQ(read.levels, c.levels);
        EXPECT_EQ(read.dataSize, c.dataSize);
    }
}

TEST_F(DDSFile, RejectsBadHeaders)
{
    make(TextureFormat::DXT5, 64, 16, 7, 0);
    const std::vector<uint8_t> valid = writeDDS(image);
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        const char* reason;
    };
    uint32_t dxt2, ati2, magic;
    // The four characters are copied in memory order, so on a little-endian machine put32 writes
    // them back in the same order.
    std::memcpy(&dxt2, "DXT2", 4);
    std::memcpy(&ati2, "ATI2", 4);
    std::memcpy(&magic, "DDS_", 4);
    // Each row spoils one field of a good file. A longest side of 64 allows seven levels, so 8 is
    // one too many, and the top level needs 1024 bytes, so 512 is too small. The huge values guard
    // the size arithmetic: in 32 bits, rounding a depth of 0xFFFFFFFF up by adding 3 would wrap to
    // 2. The last row claims six faces, 8544 bytes, where 1424 are present.
    const Case cases[] = {
        {"magic", 0, magic, "magic"},
        {"header size 123", 4, 123, "header size is 123"},
        {"DXT2", 84, dxt2, "\"DXT2\""},
        {"ATI2", 84, ati2, "\"ATI2\""},
        {"mip chain longer than the image allows", 28, 8, "mip-map count 8"},
        {"huge mip count", 28, 0xFFFFFFFF, "mip-map count"},
        {"too wide", 16, 16385, "larger than"},
        {"huge height", 12, 0xFFFFFFFF, "larger than"},
        {"linear size below the top level", 20, 512, "linear size 512"},
        {"huge linear size", 20, 0xFFFFFFFF, "truncated"},
        {"huge depth", 24, 0xFFFFFFFF, "truncated"},
        {"six faces of data where one is present", 112, 0x200 | 0xFC00, "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = valid;
        put32(file, c.offset, c.value);
        const std::string error = rejection(file);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(DDSFile, RejectsEveryTruncation)
{
    make(TextureFormat::DXT1, 8, 4, 3, 0x05);
    const std::vector<uint8_t> valid = writeDDS(image);
    // The file is 128 + 64 = 192 bytes, so this tries every length from 0 to 191: cuts inside the
    // magic, the header, and both faces' data.
    for (size_t length = 0; length < valid.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(valid.begin(), valid.begin() + std::ptrdiff_t(length));
        const std::string error = rejection(cut);
        // Either reason will do at any length, since a file cut within its first four bytes may
        // fail on its magic or on its size.
        EXPECT_TRUE(error.find("truncated") != std::string::npos || error.find("magic") != std::string::npos) << error;
    }
}

} // namespace
