/*
 * Turns floating-point pictures into block-compressed DDS files. Both public writers pass a list
 * of face pointers to the local write, which compresses each face's mip chain into one buffer,
 * describes that buffer with a DDSImage, and sends the encoded bytes to writeFileBytes. The data
 * runs face by face, with the levels of one face from largest to smallest before the next face
 * begins.
 */
#include "content/gen/Dds.h"

#include "content/gen/FileWriting.h"
#include "content/gen/ImageFiles.h"

#include "assets/DDSImage.h"

#include <squish.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {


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

// Counts levels with the same max(1, n / 2) rule that Image::halved uses, so the count matches the
// pictures produced: 8x2, 4x1, 2x1, 1x1 gives 4.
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
    // Storage is counted in whole 4x4 blocks, so even a 1x1 level takes a full block, 8 bytes in
    // DXT1.
    const size_t size = size_t(squish::GetStorageRequirements(level.width(), level.height(), flags));
    const size_t at = out.size();
    out.resize(at + size);
    squish::CompressImage(rgba.data(), level.width(), level.height(), out.data() + at, flags);
}

bool write(const std::string& path, const std::vector<const Image*>& faces, DdsFormat format, bool cube)
{
    // The first face sets the size and level count for the whole file, so the other faces must
    // have the same dimensions.
    const Image& first = *faces[0];
    const int levels = levelCount(first.width(), first.height());
    const int flags = squishFlags(format);
    std::vector<uint8_t> data;
    for (const Image* face : faces) {
        // Works on a copy, because each round replaces the level with its half and the caller's
        // picture must stay as it is.
        Image level = *face;
        for (int i = 0; i < levels; ++i) {
            appendLevel(data, level, flags);
            if (i + 1 < levels)
                level = level.halved();
        }
    }
    DDSImage dds;
    dds.format = format == DdsFormat::Dxt1 ? TextureFormat::DXT1 : format == DdsFormat::Dxt3 ? TextureFormat::DXT3 : TextureFormat::DXT5;
    dds.width = uint32_t(first.width());
    dds.height = uint32_t(first.height());
    dds.levels = uint32_t(levels);
    // Six set bits mark all the cube faces as present; 0 marks a plain 2D texture.
    dds.faceMask = cube ? 0x3Fu : 0u;
    dds.data = data.data();
    dds.dataSize = data.size();
    const std::vector<uint8_t> file = writeDDS(dds);
    return writeFileBytes(path, file);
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
    // These pointers refer to the caller's images, which avoids copying six pictures.
    std::vector<const Image*> pointers;
    for (const Image& face : faces)
        pointers.push_back(&face);
    return write(path, pointers, format, true);
}
