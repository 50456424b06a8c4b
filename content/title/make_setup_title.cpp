// Renders the production's title in gold script lettering on a dark blue ground and
// writes it twice: as a C++ source holding an 8-bit palette BMP (the setup dialog's title
// picture) and as a square PNG of the given size, the same lettering on a taller ground
// (the desktop launchers' icon).
//
// The BMP's palette is laid out so no colour search is needed: the picture only ever mixes
// the ground colour of a row band with the gold of the same band, so entry
// band * 17 + level holds that mix at coverage level / 16 (15 bands, 17 levels: 255).
//
// usage: make_setup_title FONT TITLE.cpp ICON.png ICON_SIZE
#include "content/gen/ImageFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int titleWidth = 256;
constexpr int titleHeight = 142;
constexpr int bands = 15;
constexpr int levels = 17;
constexpr const char* title = "Lyngsprett";

// Night blue, a little lighter towards the middle of the picture.
Colour ground(float v)
{
    const float lift = 1.0f - std::fabs(v - 0.45f) * 1.6f;
    return mix(rgb(0.02f, 0.03f, 0.12f), rgb(0.07f, 0.11f, 0.30f), std::max(0.0f, lift));
}

// Pale gold at the top of the letters, deep amber at their feet.
Colour gold(float v)
{
    if (v < 0.5f)
        return mix(rgb(1.00f, 0.93f, 0.62f), rgb(0.95f, 0.76f, 0.28f), v / 0.5f);
    return mix(rgb(0.95f, 0.76f, 0.28f), rgb(0.62f, 0.38f, 0.08f), (v - 0.5f) / 0.5f);
}

// The picture at height v (0 at the top) where the lettering covers `coverage` of the pixel.
Colour titleColour(float v, float coverage)
{
    return mix(ground(v), gold(v), coverage);
}

float bandCentre(int band)
{
    return (band + 0.5f) / bands;
}

bool fail(const char* what)
{
    std::fprintf(stderr, "make_setup_title: %s\n", what);
    return false;
}

// Lays the title out at a pixel size, returning its ink extent; draws when coverage is given.
bool layOut(FT_Face face, int pixelSize, int originX, int baseline, int& inkLeft, int& inkRight, Field* coverage)
{
    if (FT_Set_Pixel_Sizes(face, 0, pixelSize))
        return fail("cannot size the font");
    inkLeft = 1 << 20;
    inkRight = -(1 << 20);
    long penX = originX << 6;
    FT_UInt previous = 0;
    for (const char* c = title; *c; ++c) {
        const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(*c));
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector kerning;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
            penX += kerning.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER))
            return fail("cannot render a glyph");
        const FT_GlyphSlot slot = face->glyph;
        const int left = int(penX >> 6) + slot->bitmap_left;
        const int top = baseline - slot->bitmap_top;
        inkLeft = std::min(inkLeft, left);
        inkRight = std::max(inkRight, left + int(slot->bitmap.width));
        for (unsigned row = 0; coverage && row < slot->bitmap.rows; ++row)
            for (unsigned column = 0; column < slot->bitmap.width; ++column) {
                const int x = left + int(column), y = top + int(row);
                if (x < 0 || y < 0 || x >= coverage->width() || y >= coverage->height())
                    continue;
                const float value = slot->bitmap.buffer[row * slot->bitmap.pitch + column] / 255.0f;
                coverage->at(x, y) = std::max(coverage->at(x, y), value);
            }
        penX += slot->advance.x;
        previous = glyph;
    }
    return true;
}

// A thin rule under the lettering that fades out towards both ends.
void drawRule(Field& coverage, int y, int left, int right)
{
    for (int x = left; x < right; ++x) {
        const float t = float(x - left) / float(right - left);
        const float fade = std::min(1.0f, std::min(t, 1.0f - t) * 6.0f);
        coverage.at(x, y) = std::max(coverage.at(x, y), 0.85f * fade);
    }
}

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The lettering and its rule, as wide as the title picture, centred on a ground of the given height.
bool drawTitle(FT_Face face, int height, Field& coverage)
{
    // The largest size whose lettering leaves a margin of 14 pixels on each side.
    int pixelSize = 80, inkLeft = 0, inkRight = 0;
    for (; pixelSize > 20; pixelSize -= 2) {
        if (!layOut(face, pixelSize, 0, 0, inkLeft, inkRight, nullptr))
            return false;
        if (inkRight - inkLeft <= titleWidth - 28)
            break;
    }
    const int originX = (titleWidth - (inkRight - inkLeft)) / 2 - inkLeft;
    const int baseline = height / 2 + pixelSize / 4;
    coverage = Field(titleWidth, height);
    if (!layOut(face, pixelSize, originX, baseline, inkLeft, inkRight, &coverage))
        return false;
    drawRule(coverage, baseline + pixelSize / 3, 24, titleWidth - 24);
    return true;
}

std::vector<uint8_t> encodeBitmap(const Field& coverage)
{
    const int width = coverage.width(), height = coverage.height();
    constexpr uint32_t paletteEntries = bands * levels;
    constexpr uint32_t pixelOffset = 14 + 40 + paletteEntries * 4;
    const uint32_t rowBytes = (width + 3) & ~3u;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + rowBytes * height);
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, 40);
    put32(out, width);
    put32(out, height); // positive: rows stored bottom first
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // uncompressed
    put32(out, rowBytes * height);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, paletteEntries);
    put32(out, paletteEntries);
    for (int band = 0; band < bands; ++band)
        for (int level = 0; level < levels; ++level) {
            const Colour c = titleColour(bandCentre(band), float(level) / (levels - 1));
            out.push_back(uint8_t(std::lround(c.b * 255)));
            out.push_back(uint8_t(std::lround(c.g * 255)));
            out.push_back(uint8_t(std::lround(c.r * 255)));
            out.push_back(0);
        }
    for (int y = height - 1; y >= 0; --y) {
        const int band = std::min(bands - 1, y * bands / height);
        for (int x = 0; x < width; ++x)
            out.push_back(uint8_t(band * levels + std::lround(coverage.at(x, y) * (levels - 1))));
        for (uint32_t pad = uint32_t(width); pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

bool writeSource(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "w");
    if (!file)
        return fail("cannot write the output file");
    std::fprintf(file, "// Generated by make_setup_title; do not edit.\n#include \"content/title/SetupTitle.h\"\n\n");
    std::fprintf(file, "const unsigned char setupTitleBitmap[] = {");
    for (size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(file, "%s%u,", i % 24 ? "" : "\n", bytes[i]);
    std::fprintf(file, "\n};\nconst size_t setupTitleBitmapSize = sizeof setupTitleBitmap;\n");
    return std::fclose(file) == 0 || fail("cannot finish the output file");
}

// The lettering scaled to a square of `size`, the ground's shades continuous.
Image iconPicture(const Field& square, int size)
{
    Image icon(size, size);
    const float scale = float(square.width()) / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float coverage = clamp01(square.sample((float(x) + 0.5f) * scale - 0.5f, (float(y) + 0.5f) * scale - 0.5f));
            icon.at(x, y) = titleColour((float(y) + 0.5f) / float(size), coverage);
        }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    const int iconSize = argc == 5 ? std::atoi(argv[4]) : 0;
    if (iconSize < 16) {
        std::fprintf(stderr, "usage: make_setup_title FONT TITLE.cpp ICON.png ICON_SIZE (16 or more)\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face))
        return fail("cannot open the font"), 1;

    Field title, square;
    const bool drawn = drawTitle(face, titleHeight, title) && drawTitle(face, titleWidth, square);
    const bool written = drawn && writeSource(argv[2], encodeBitmap(title)) &&
                         writePng(argv[3], iconPicture(square, iconSize), PngChannels::Rgb);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return written ? 0 : 1;
}
