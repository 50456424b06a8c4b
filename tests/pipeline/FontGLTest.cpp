// The font on a real context: the glyph atlas packs without overlap, batches flush at 64
// characters through alternating buffers, and text puts light where the glyphs are.
#include "ShaderFiles.h"

#include "TestScene.h"
#include "assets/ResourceRegistry.h"
#include "pipeline/Font.h"
#include "render/GLTrace.h"
#include "tests/support/GLContext.h"

#include <string>

namespace {

// The tests that need glyphs assert that this file loads, so on a system without the font they
// fail rather than skip.
const char* const monoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct FontGLTest : GLTest {};

TEST_F(FontGLTest, GlyphsPackIntoTheAtlasWithoutOverlapping)
{
    // Each size builds its own atlas, and the nested loops compare each pair of codes once: 128 *
    // 127 / 2 = 8128 pairs per size.
    for (int32_t size : {12, 32}) {
        Font font;
        ASSERT_TRUE(font.load(monoFont, size)) << size;
        ASSERT_EQ(font.glyphs.size(), 128u);
        const GlyphRecord& m = font.glyphs['M'];
        EXPECT_GT(m.width, 0);
        EXPECT_GT(m.advance, 0);
        for (int32_t a = 0; a < 128; ++a) {
            const GlyphRecord& g = font.glyphs[size_t(a)];
            EXPECT_LE(g.u1, 1.0f);
            EXPECT_LE(g.v1, 1.0f);
            for (int32_t b = a + 1; b < 128; ++b) {
                const GlyphRecord& h = font.glyphs[size_t(b)];
                // Two rectangles are disjoint when they are separated along at least one axis. The
                // comparison is <= so that neighbours may share an edge: u 0 to 0.1 beside u 0.1
                // to 0.2 counts as apart.
                const bool apart = g.u1 <= h.u0 || h.u1 <= g.u0 || g.v1 <= h.v0 || h.v1 <= g.v0;
                // A glyph without pixels covers no area, so its rectangle may lie anywhere, even
                // inside another one.
                const bool empty = g.width == 0 || g.rows == 0 || h.width == 0 || h.rows == 0;
                EXPECT_TRUE(apart || empty) << "codes " << a << " and " << b << " at size " << size;
            }
        }
    }
}

TEST_F(FontGLTest, MissingFileFailsToLoad)
{
    Font font;
    EXPECT_FALSE(font.load("/nonexistent/font.ttf", 12));
}

TEST_F(FontGLTest, SixtyFiveCharactersFlushOnceAtABatchAndOnceAtTheEnd)
{
    std::string error;
    Ref<Program> text = ProgramRegistry::instance().find("text");
    // The program has to be in the registry before the font loads, because the font is expected to
    // hold this very object. An entry that is already registered is reused.
    if (!text) {
        text = buildProgram(showShaderFolder(), "text", error);
        ASSERT_TRUE(text) << error;
        ProgramRegistry::instance().add("text", text);
    }
    Ref<Font> font(new Font);
    ASSERT_TRUE(font->load(monoFont, 12));
    ASSERT_EQ(font->program, text);

    Ref<Device> device = sharedTestDevice();
    device->bindWindowFramebuffer(64, 64);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const float white[4] = {1, 1, 1, 1};
    Matrix4 pixels; // 64 x 64 pixels, y down
    // Maps pixels to clip space: x = 2 becomes 2 * 2 / 64 - 1 = -0.9375, and y = 20 becomes 1 - 2
    // * 20 / 64 = 0.375.
    pixels.at(0, 0) = 2.0f / 64;
    pixels.at(0, 3) = -1;
    pixels.at(1, 1) = -2.0f / 64;
    pixels.at(1, 3) = 1;

    GLTrace trace;
    font->begin(device, white);
    device->setMatrix(MatrixSlot::Projection, pixels);
    font->print(2, 20, "%s", std::string(65, 'W').c_str());
    // A character is 6 vertices, so the full batch of 64 draws 384 during print, and the 65th
    // leaves 6 pending until end.
    ASSERT_EQ(trace.named("glDrawArrays").size(), 1u);
    EXPECT_EQ(trace.named("glDrawArrays")[0], GLCall("glDrawArrays", {GL_TRIANGLES, 0, 384}));
    EXPECT_EQ(font->pendingVertices(), 6);
    font->end();
    ASSERT_EQ(trace.named("glDrawArrays").size(), 2u);
    EXPECT_EQ(trace.named("glDrawArrays")[1], GLCall("glDrawArrays", {GL_TRIANGLES, 0, 6}));
    // The two flushes wrote different buffers.
    const std::vector<GLCall> maps = trace.named("glMapBuffer");
    ASSERT_EQ(maps.size(), 2u);
    std::vector<double> bound;
    // Binding 0 only unbinds, so just real buffer names are collected before the first and the
    // last are compared.
    for (const GLCall& call : trace.named("glBindBuffer"))
        if (call.args[1] != 0)
            bound.push_back(call.args[1]);
    ASSERT_GE(bound.size(), 2u);
    EXPECT_NE(bound.front(), bound.back());
    EXPECT_FALSE(font->device) << "end lets go of the device";

    // The first glyphs, from x = 2 on the baseline y = 20, lit the window there.
    uint8_t pixel[4];
    int lit = 0;
    // glReadPixels counts rows from the bottom while the text counts from the top, so rows 44 to
    // 53 are the ten pixel rows directly above the baseline.
    for (int y = 64 - 20; y < 64 - 10; ++y)
        for (int x = 2; x < 20; ++x) {
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            lit += pixel[0] > 128;
        }
    EXPECT_GT(lit, 10);
    // Row 5 from the bottom is row 58 from the top, far below the baseline at 20.
    glReadPixels(40, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0) << "nothing far below the line";
}

} // namespace
