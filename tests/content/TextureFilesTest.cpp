// The generated textures: every name the show loads is there, decodes, has the size the
// GL side expects (power of two, at least two rows so it becomes a 2D texture), and the
// cube maps carry six faces with full DXT mip chains. The rose height image has the one
// clean shape the particle emitter traces.
#include "tests/content/DataFolder.h"
#include "assets/Resources.h"

#include "assets/DDSImage.h"
#include "assets/ImageDecoding.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct Decoded {
    bool ok = false;
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels; // rows top first, tightly packed, `channels` bytes each
};

// Through the show's own decoders, rows top first.
Decoded decode(const std::string& path)
{
    Decoded d;
    DecodeOptions options;
    options.bottomUp = false;
    DecodedImage image;
    std::string error;
    if (endsWith(path, ".png")) {
        const std::vector<uint8_t> bytes = readBytes(path);
        d.ok = decodePNG(bytes.data(), bytes.size(), options, image, error);
    } else {
        d.ok = decodeJPEGFile(path, options, image, error);
    }
    d.width = image.width;
    d.height = image.height;
    d.channels = image.channels;
    d.pixels = std::move(image.pixels);
    return d;
}

bool powerOfTwo(uint32_t v)
{
    return v && !(v & (v - 1));
}


// Bytes of one DXT face with every level down to 1x1.
size_t chainBytes(uint32_t w, uint32_t h, uint32_t levels, uint32_t block)
{
    size_t total = 0;
    for (uint32_t i = 0; i < levels; ++i) {
        total += size_t((w + 3) / 4) * ((h + 3) / 4) * block;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return total;
}

uint32_t fullChain(uint32_t w, uint32_t h)
{
    uint32_t n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++n;
    }
    return n;
}

TEST(TextureFiles, EveryShowTextureDecodesAtAPowerOfTwoSize)
{
    for (const std::string name : textureFileNames) {
        SCOPED_TRACE(name);
        const std::string path = dataPath("textures/" + name);
        if (endsWith(name, ".dds"))
            continue; // checked below
        const Decoded d = decode(path);
        ASSERT_TRUE(d.ok);
        EXPECT_TRUE(powerOfTwo(uint32_t(d.width)));
        EXPECT_TRUE(powerOfTwo(uint32_t(d.height)));
        EXPECT_GE(d.height, 2);
    }
}

TEST(TextureFiles, CubeMapsHoldSixFacesWithFullDxtChains)
{
    for (const char* name : {"cubelight_cube.dds", "PlantsCube512.dds", "skog_cubemap.dds"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> b = readBytes(dataPath(std::string("textures/") + name));
        DDSImage dds;
        std::string error;
        ASSERT_TRUE(readDDS(b.data(), b.size(), 16384, dds, error)) << error;
        EXPECT_EQ(dds.faceMask, 0x3Fu);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "DDS ");
        EXPECT_EQ(le32(b, 4), 124u);
        const uint32_t h = le32(b, 12), w = le32(b, 16), levels = le32(b, 28), caps2 = le32(b, 112);
        const std::string code(b.begin() + 84, b.begin() + 88);
        ASSERT_TRUE(code == "DXT1" || code == "DXT3" || code == "DXT5");
        EXPECT_EQ(w, h);
        EXPECT_TRUE(powerOfTwo(w));
        EXPECT_EQ(levels, fullChain(w, h));
        EXPECT_EQ(caps2, 0x200u | 0xFC00u);
        const uint32_t block = code == "DXT1" ? 8 : 16;
        EXPECT_EQ(le32(b, 20), chainBytes(w, h, 1, block));
        EXPECT_EQ(b.size(), 128 + 6 * chainBytes(w, h, levels, block));
    }
}

// Mean difference between the last and first column (and row) against that between
// neighbours inside: a seamless picture shows no step where it wraps.
TEST(TextureFiles, TileablePicturesWrapWithoutASeam)
{
    for (const char* name : {"perlin_noise_seamless.jpg", "water-dot3.jpg", "sand.jpg", "wall.jpg", "pattern_01.png"}) {
        SCOPED_TRACE(name);
        const Decoded d = decode(dataPath(std::string("textures/") + name));
        ASSERT_TRUE(d.ok);
        auto at = [&](int x, int y) { return int(d.pixels[(size_t(y) * d.width + x) * d.channels]); };
        double wrap = 0, inside = 0;
        for (int y = 0; y < d.height; ++y) {
            wrap += std::abs(at(d.width - 1, y) - at(0, y));
            inside += std::abs(at(d.width / 2, y) - at(d.width / 2 + 1, y));
        }
        for (int x = 0; x < d.width; ++x) {
            wrap += std::abs(at(x, d.height - 1) - at(x, 0));
            inside += std::abs(at(x, d.height / 2) - at(x, d.height / 2 + 1));
        }
        // JPEG blocks meet the edge differently from the middle: allow a level or so.
        const double samples = 2.0 * d.width;
        EXPECT_LT(wrap / samples, inside / samples * 1.6 + 1.0);
    }
}

TEST(TextureFiles, NormalMapsPointOutOfTheSurface)
{
    for (const std::string name : textureFileNames) {
        if (name.find("-dot3") == std::string::npos && name != "simple_dot3.jpg")
            continue;
        SCOPED_TRACE(name);
        const std::string path = dataPath("textures/" + name);
        const Decoded d = decode(path);
        ASSERT_TRUE(d.ok);
        ASSERT_GE(d.channels, 3);
        double blue = 0;
        for (size_t i = 2; i < d.pixels.size(); i += size_t(d.channels))
            blue += d.pixels[i];
        EXPECT_GT(blue / (double(d.pixels.size()) / d.channels), 200.0); // mostly facing out
    }
}

// 8-connected components of the zero pixels.
int zeroComponents(const Decoded& d, bool& touchesBorder)
{
    std::vector<int> label(size_t(d.width) * d.height, 0);
    int count = 0;
    touchesBorder = false;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const size_t i = size_t(y) * d.width + x;
            if (d.pixels[i * d.channels] != 0 || label[i])
                continue;
            ++count;
            std::vector<std::pair<int, int>> stack{{x, y}};
            label[i] = count;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                if (px <= 0 || py <= 0 || px >= d.width - 1 || py >= d.height - 1)
                    touchesBorder = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = px + dx, qy = py + dy;
                        if (qx < 0 || qy < 0 || qx >= d.width || qy >= d.height)
                            continue;
                        const size_t q = size_t(qy) * d.width + qx;
                        if (!label[q] && d.pixels[q * d.channels] == 0) {
                            label[q] = count;
                            stack.push_back({qx, qy});
                        }
                    }
            }
        }
    return count;
}

TEST(TextureFiles, RoseHeightImageHoldsOneShapeClearOfTheBorder)
{
    const Decoded d = decode(dataPath("textures/rosemaling_river-height.png"));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.height, 480);
    EXPECT_EQ(d.channels, 1);
    bool touches = true;
    EXPECT_EQ(zeroComponents(d, touches), 1);
    EXPECT_FALSE(touches);
}

} // namespace
