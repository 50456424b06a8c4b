// The two fonts: each opens with FreeType and its 128 ASCII glyphs fit the show's
// 512 x 512 glyph atlas with the atlas's packing rule (4-pixel gaps, rows spaced by the
// point size plus 4) at the size its user loads it; the credit lines find every glyph.
#include "tests/content/DataFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

namespace {

struct Packing {
    bool opened = false;
    bool fits = false;
    std::string missing; // characters of `needed` the face has no glyph for
};

Packing pack(const std::string& path, int size, const std::string& needed)
{
    Packing p;
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return p;
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
        p.opened = true;
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        FT_Set_Char_Size(face, size * 64, size * 64, 96, 96);
        int x = 0, y = 0;
        p.fits = true;
        for (int c = 0; c < 128 && p.fits; ++c) {
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(c)), FT_LOAD_RENDER)) {
                p.fits = false;
                break;
            }
            const int w = int(face->glyph->bitmap.width), rows = int(face->glyph->bitmap.rows);
            if (x + w + 4 > 512) {
                y += size + 4;
                x = 0;
            }
            if (y + rows > 512)
                p.fits = false;
            x += w + 4;
        }
        for (char c : needed)
            if (c != ' ' && FT_Get_Char_Index(face, FT_ULong(c)) == 0)
                p.missing += c;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return p;
}

TEST(FontFiles, ReadOutFontFitsTheAtlasAtSize12)
{
    const Packing p = pack(dataPath("fonts/consola.ttf"), 12, "0123456789.: fps beat");
    EXPECT_TRUE(p.opened);
    EXPECT_TRUE(p.fits);
    EXPECT_EQ(p.missing, "");
}

TEST(FontFiles, CreditsFontFitsTheAtlasAtSize32AndHasEveryCreditLetter)
{
    const Packing p = pack(dataPath("fonts/Old_Script.ttf"), 32,
                           "Tindesol af 1923 presented Lyngsprett At Vinterleir 2010 gaa heim med meg til dom tilgiv min broede");
    EXPECT_TRUE(p.opened);
    EXPECT_TRUE(p.fits);
    EXPECT_EQ(p.missing, "");
}

TEST(FontFiles, EachFontHasItsLicenceBesideIt)
{
    for (const char* licence : {"fonts/consola.LICENSE.txt", "fonts/Old_Script.LICENSE.txt"}) {
        SCOPED_TRACE(licence);
        EXPECT_GT(readBytes(dataPath(licence)).size(), 500u);
    }
}

} // namespace
