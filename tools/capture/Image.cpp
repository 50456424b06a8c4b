/*
 * Image work on the CPU for the capture: turning rows over, shrinking frames, drawing labels,
 * laying out the storyboard and encoding PNG files. Frames read from GL are flipped first, since
 * the other functions count rows from the top. For a storyboard, shrunken frames are collected as
 * cells, assembleSheet copies them into one large image and has drawText label each, and writePng
 * saves the result. Functions that can fail return false, and the caller gets a message from
 * writePng and assembleSheet but not from drawText.
 */
#include "tools/capture/Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

// Swaps rows in pairs from the outside inwards; with an odd height the middle row stays where it
// is.
void flipRows(RgbImage& image)
{
    const size_t row = size_t(image.width) * 3;
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + top * row, image.pixels.begin() + (top + 1) * row,
                         image.pixels.begin() + bottom * row);
}

namespace {

// Everything libpng can jump out of lives in this frame, which holds no object with a
// destructor or a string to be clobbered by the jump.
[[gnu::noinline]] bool encode(FILE* file, const RgbImage& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error in any libpng call below jumps back to this test, which then returns nonzero, so
    // one block cleans up after both a failed setup and a failed write. The two pointers are set
    // before setjmp and not changed until the end, so they still hold their values after a jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.at(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(const std::string& path, const RgbImage& image, std::string& error)
{
    // The deleter closes the file on every way out, after encode has returned.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    if (!encode(file.get(), image)) {
        error = "cannot encode " + path;
        return false;
    }
    return true;
}

RgbImage scaledDown(const RgbImage& image, int width, int height)
{
    RgbImage out(width, height);
    for (int y = 0; y < height; ++y) {
        // Each output row averages the source rows from y0 up to but not including y1: 5 rows
        // reduced to 2 give 0 to 2 and 2 to 5. The maximum keeps at least one row in the box, so
        // the count is never zero.
        const int y0 = y * image.height / height, y1 = std::max(y0 + 1, (y + 1) * image.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * image.width / width, x1 = std::max(x0 + 1, (x + 1) * image.width / width);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += image.at(sx, sy)[c];
            // Adding half the count rounds to the nearest value: a sum of 7 over 4 pixels gives 2,
            // a sum of 5 gives 1.
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c)
                out.at(x, y)[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
    return out;
}

bool drawText(RgbImage& image, const std::string& fontPath, int pixelSize, int x, int y, const std::string& text,
              const uint8_t colour[3])
{
    FT_Library library;
    if (FT_Init_FreeType(&library))
        return false;
    FT_Face face;
    bool ok = FT_New_Face(library, fontPath.c_str(), 0, &face) == 0;
    if (ok && !FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
        // FreeType gives these metrics in 64ths of a pixel, hence the shift by 6. Glyphs are
        // placed from the baseline, so it is set one ascender below the top of the text box.
        const int baseline = y + int(face->size->metrics.ascender >> 6);
        int penX = x;
        for (unsigned char c : text) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER))
                continue;
            const FT_GlyphSlot g = face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned column = 0; column < g->bitmap.width; ++column) {
                    // bitmap_top counts upwards from the baseline while image rows run down, so it
                    // is subtracted. Pixels outside the image are skipped, which cuts off long
                    // labels at the edge.
                    const int px = penX + g->bitmap_left + int(column), py = baseline - g->bitmap_top + int(row);
                    if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                        continue;
                    // The glyph's coverage, 0 to 255, mixes the colour into what is there: 220
                    // over 24 at coverage 128 gives 122.
                    const unsigned alpha = g->bitmap.buffer[row * g->bitmap.pitch + column];
                    uint8_t* p = image.at(px, py);
                    for (int k = 0; k < 3; ++k)
                        p[k] = uint8_t((p[k] * (255 - alpha) + colour[k] * alpha + 127) / 255);
                }
            penX += int(g->advance.x >> 6);
        }
    }
    if (ok)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

bool assembleSheet(const std::vector<SheetCell>& cells, int columns, const std::string& fontPath, RgbImage& sheet,
                   std::string& error)
{
    if (cells.empty()) {
        error = "no frames for the storyboard";
        return false;
    }
    constexpr int gap = 8, labelHeight = 18;
    // The first thumbnail sets the cell size for all; a larger one is cropped to it and a smaller
    // one leaves ground showing.
    const int cellWidth = cells[0].thumbnail.width, cellHeight = cells[0].thumbnail.height;
    // Rounds up, so 17 cells in 8 columns take 3 rows. A sheet with fewer cells than columns is
    // only as wide as its cells.
    const int rows = int((cells.size() + columns - 1) / columns);
    const int shownColumns = std::min<int>(columns, int(cells.size()));
    sheet = RgbImage(gap + shownColumns * (cellWidth + gap), gap + rows * (cellHeight + labelHeight + gap), 24);
    const uint8_t labelColour[3] = {220, 220, 220};
    for (size_t i = 0; i < cells.size(); ++i) {
        // With thumbnails of 240x135, cell 9 of 8 columns sits in column 1 of row 1, at left 256
        // and top 169.
        const int left = gap + int(i % columns) * (cellWidth + gap);
        const int top = gap + int(i / columns) * (cellHeight + labelHeight + gap);
        const RgbImage& thumb = cells[i].thumbnail;
        for (int y = 0; y < std::min(cellHeight, thumb.height); ++y)
            std::copy_n(thumb.at(0, y), size_t(std::min(cellWidth, thumb.width)) * 3, sheet.at(left, top + y));
        if (!drawText(sheet, fontPath, 12, left, top + cellHeight + 2, cells[i].label, labelColour)) {
            error = "cannot draw labels with the font " + fontPath;
            return false;
        }
    }
    return true;
}
