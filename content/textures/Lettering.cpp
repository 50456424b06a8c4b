/*
 * Turns a line of text into a field of coverage and fits such fields into a larger picture.
 * setText walks the line once to find the pen positions and the width, then a second time to
 * render the glyphs into a field of that size. Its result goes to place, which shrinks the block
 * if needed and merges it into the target. FreeType is opened and closed within each setText call,
 * so nothing is shared between calls.
 */
#include "content/textures/Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

TextBlock setText(const std::string& fontPath, const std::string& text, int pixelHeight, int pad)
{
    TextBlock out;
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return out;
    FT_Face face;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
        std::fprintf(stderr, "content: cannot open font %s\n", fontPath.c_str());
        FT_Done_FreeType(lib);
        return out;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
    // FreeType gives these in 64ths of a pixel, and the descender is negative below the baseline:
    // -640 becomes a descent of 10.
    const int ascent = int(face->size->metrics.ascender >> 6), descent = int(-face->size->metrics.descender >> 6);
    // First pass: width.
    int penX = 0;
    FT_UInt previous = 0;
    struct Glyph {
        int x;
        FT_UInt index;
    };
    std::vector<Glyph> glyphs;
    // Each byte is looked up as one character code.
    for (unsigned char ch : text) {
        const FT_UInt index = FT_Get_Char_Index(face, ch);
        // Index 0 stands for no glyph, so the first letter, and one after a missing glyph, gets no
        // kerning.
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
            penX += int(k.x >> 6);
        }
        glyphs.push_back({penX, index});
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
        penX += int(face->glyph->advance.x >> 6);
        previous = index;
    }
    // The extra half height leaves room for a last glyph that leans past its advance.
    const int w = penX + 2 * pad + pixelHeight / 2, h = ascent + descent + 2 * pad;
    Field f(w, h, 0.0f);
    for (const Glyph& g : glyphs) {
        if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER))
            continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        // bitmap_top counts upwards from the baseline, which lies at row pad + ascent: with 4, 90
        // and a top of 70 the glyph starts at row 24.
        const int ox = pad + g.x + face->glyph->bitmap_left, oy = pad + ascent - face->glyph->bitmap_top;
        for (int y = 0; y < int(bm.rows); ++y)
            for (int x = 0; x < int(bm.width); ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx >= 0 && ty >= 0 && tx < w && ty < h)
                    f.at(tx, ty) = std::max(f.at(tx, ty), float(bm.buffer[y * bm.pitch + x]) / 255.0f);
            }
    }
    // The face belongs to the library and has to be released first.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    out.coverage = std::move(f);
    out.ok = true;
    return out;
}

void place(Field& target, const Field& block, float cx, float cy, float maxWidth, float maxHeight)
{
    // The 1 in the list means a block is never enlarged: 800 x 100 into 400 x 80 gives 0.5.
    const float scale = std::min({1.0f, maxWidth / float(block.width()), maxHeight / float(block.height())});
    const float bw = float(block.width()) * scale, bh = float(block.height()) * scale;
    const int x0 = int(cx - bw * 0.5f), y0 = int(cy - bh * 0.5f);
    for (int y = 0; y < int(bh); ++y)
        for (int x = 0; x < int(bw); ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height())
                continue;
            // Average the block pixels that fall into this target pixel.
            const float sx0 = float(x) / scale, sy0 = float(y) / scale, step = 1.0f / scale;
            float sum = 0.0f;
            int n = 0;
            for (float sy = sy0; sy < sy0 + step && int(sy) < block.height(); sy += 1.0f)
                for (float sx = sx0; sx < sx0 + step && int(sx) < block.width(); sx += 1.0f) {
                    sum += block.at(int(sx), int(sy));
                    ++n;
                }
            if (n)
                target.at(tx, ty) = std::max(target.at(tx, ty), sum / float(n));
        }
}
