#include "content/gen/Dds.h"

#include "content/gen/ImageFiles.h"

#include <squish.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t capsTexture = 0x1000, capsMipmap = 0x400000, capsComplex = 0x8;
constexpr uint32_t caps2Cube = 0x200, caps2AllFaces = 0xFC00;

int squishFlags(DdsFormat f)
{
    // Range fit is many times faster than cluster fit and, on these soft pictures,
    // visibly the same.
    const int fit = squish::kColourRangeFit;
    switch (f) {
    case DdsFormat::Dxt1: return squish::kDxt1 | fit;
    case DdsFormat::Dxt3: return squish::kDxt3 | fit;
    case DdsFormat::Dxt5: return squish::kDxt5 | fit;
    }
    return squish::kDxt1 | fit;
}

const char* fourCC(DdsFormat f)
{
    switch (f) {
    case DdsFormat::Dxt1: return "DXT1";
    case DdsFormat::Dxt3: return "DXT3";
    case DdsFormat::Dxt5: return "DXT5";
    }
    return "DXT1";
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

int levelCount(int w, int h)
{
    int n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++n;
    }
    return n;
}

void appendLevel(std::vector<uint8_t>& out, const Image& level, int flags)
{
    std::vector<uint8_t> rgba(size_t(level.width()) * level.height() * 4);
    size_t k = 0;
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x) {
            const Colour& c = level.at(x, y);
            rgba[k++] = toByte(c.r);
            rgba[k++] = toByte(c.g);
            rgba[k++] = toByte(c.b);
            rgba[k++] = toByte(c.a);
        }
    const size_t size = size_t(squish::GetStorageRequirements(level.width(), level.height(), flags));
    const size_t at = out.size();
    out.resize(at + size);
    squish::CompressImage(rgba.data(), level.width(), level.height(), out.data() + at, flags);
}

bool write(const std::string& path, const std::vector<const Image*>& faces, DdsFormat format, bool cube)
{
    const Image& first = *faces[0];
    const int w = first.width(), h = first.height();
    const int levels = levelCount(w, h);
    const int flags = squishFlags(format);

    std::vector<uint8_t> out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    put32(out, 4, 124);
    put32(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x80000);
    put32(out, 12, uint32_t(h));
    put32(out, 16, uint32_t(w));
    put32(out, 20, uint32_t(squish::GetStorageRequirements(w, h, flags)));
    put32(out, 28, uint32_t(levels));
    put32(out, 76, 32);
    put32(out, 80, 0x4);
    std::memcpy(out.data() + 84, fourCC(format), 4);
    put32(out, 108, capsTexture | capsMipmap | capsComplex);
    put32(out, 112, cube ? caps2Cube | caps2AllFaces : 0);

    for (const Image* face : faces) {
        Image level = *face;
        for (int i = 0; i < levels; ++i) {
            appendLevel(out, level, flags);
            if (i + 1 < levels)
                level = level.halved();
        }
    }

    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f)
        std::fclose(f);
    if (!ok)
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}

} // namespace

bool writeDds(const std::string& path, const Image& image, DdsFormat format)
{
    return write(path, {&image}, format, false);
}

bool writeDdsCube(const std::string& path, const std::vector<Image>& faces, DdsFormat format)
{
    if (faces.size() != 6) {
        std::fprintf(stderr, "content: %s needs six faces\n", path.c_str());
        return false;
    }
    std::vector<const Image*> pointers;
    for (const Image& face : faces)
        pointers.push_back(&face);
    return write(path, pointers, format, true);
}
