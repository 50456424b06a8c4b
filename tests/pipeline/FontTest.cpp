// Text layout without a GPU: formatting cuts, what a line queues and where the pen goes.
#include "pipeline/Font.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace {

std::string format(const char* text, ...)
{
    va_list arguments;
    va_start(arguments, text);
    std::string line = formatLine(text, arguments);
    va_end(arguments);
    return line;
}

TEST(FontFormat, CutsTheTextAt255Characters)
{
    EXPECT_EQ(format("FPS %.0f\n", 59.6), "FPS 60\n");
    EXPECT_EQ(format("%s", std::string(300, 'x').c_str()), std::string(255, 'x'));
    EXPECT_EQ(format("%s", std::string(255, 'y').c_str()).size(), 255u);
}

// A font with hand-made glyphs: every glyph 4 wide, 6 high, 2 above the baseline's
// left bearing 1, advancing 5; atlas cell of code c at u = c / 128.
struct FontLayout : ::testing::Test {
    Font font;

    void SetUp() override
    {
        font.glyphs.assign(Font::glyphCount, GlyphRecord{});
        for (int32_t c = 0; c < Font::glyphCount; ++c) {
            GlyphRecord& g = font.glyphs[size_t(c)];
            g.u0 = float(c) / 128;
            g.u1 = g.u0 + 0.5f / 128;
            g.v0 = 0.25f;
            g.v1 = 0.5f;
            g.left = 1;
            g.top = 2;
            g.width = 4;
            g.rows = 6;
            g.advance = 5;
        }
    }
    // x of the top-left corner of the n-th queued glyph.
    float glyphX(int32_t n) const { return font.pendingBatch()[(n * 6 + 1) * 4]; }
};

TEST_F(FontLayout, OneCharacterIsTwoTrianglesAroundItsBitmap)
{
    font.printLine(10, 20, "A");
    ASSERT_EQ(font.pendingVertices(), 6);
    const float u0 = 65.0f / 128, u1 = u0 + 0.5f / 128;
    const float expected[6][4] = {
        {15, 18, u1, 0.25f}, {11, 18, u0, 0.25f}, {11, 24, u0, 0.5f},
        {15, 18, u1, 0.25f}, {11, 24, u0, 0.5f},  {15, 24, u1, 0.5f},
    };
    for (int v = 0; v < 6; ++v)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(font.pendingBatch()[v * 4 + k], expected[v][k]) << "vertex " << v << " component " << k;
}

TEST_F(FontLayout, LinesQueueVisibleCharactersUpToTheFirstNewline)
{
    struct Case {
        const char* text;
        int32_t vertices;
        float lastX; // top-left x of the last queued glyph
    };
    const Case cases[] = {
        {"ab", 12, 16},
        {"   ", 0, 0},      // spaces queue nothing
        {"  a", 6, 21},     // ... but move the pen
        {"a b", 12, 21},
        {"ab\ncd", 12, 16}, // nothing after the newline
        {"\nab", 0, 0},
        {"a\xC3\xA5z", 12, 16}, // codes above 127 have no glyph and no advance
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        Font& f = font;
        f.printLine(10, 20, c.text);
        EXPECT_EQ(f.pendingVertices(), c.vertices) << '"' << c.text << '"';
        if (c.vertices) {
            EXPECT_FLOAT_EQ(glyphX(c.vertices / 6 - 1), c.lastX) << '"' << c.text << '"';
        }
        f.flush(); // outside begin/end this only empties the batch
        EXPECT_EQ(f.pendingVertices(), 0);
    }
}

TEST_F(FontLayout, PrintFormatsBeforeQueuing)
{
    font.print(0, 0, "%d%s", 42, "\n");
    EXPECT_EQ(font.pendingVertices(), 12);
    const char* none = nullptr;
    font.print(0, 0, none);
    EXPECT_EQ(font.pendingVertices(), 12);
}

} // namespace
