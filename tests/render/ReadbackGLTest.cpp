// Reading the window back, at once and through the two pixel-buffer objects in turn.
#include "render/Readback.h"
#include "tests/support/GLContext.h"

#include <vector>

namespace {

constexpr int width = 8, height = 4;

// The whole region in one colour, its bottom-left pixel in another (GL's rows run bottom
// first, so a flipped copy would put it at the end of the first row of the last line).
void paint(float r, float g, float b)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> expected(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    rgb[0] = rgb[1] = rgb[2] = 255;
    return rgb;
}

struct ReadbackGLTest : GLTest {};

TEST_F(ReadbackGLTest, TwoFramesComeBackInTheOrderTheyWereStartedAsTheDirectReadGivesThem)
{
    WindowReadback readback(width, height);
    std::vector<uint8_t> first, second, direct;
    paint(1, 0, 0);
    EXPECT_TRUE(readback.start());
    paint(0, 0, 1);
    EXPECT_TRUE(readback.start());
    EXPECT_FALSE(readback.start()) << "a third copy may not start before the oldest is taken";
    EXPECT_EQ(readback.pending(), 2u);

    readWindowPixels(width, height, direct);
    ASSERT_TRUE(readback.takeOldest(first));
    ASSERT_TRUE(readback.takeOldest(second));
    EXPECT_EQ(first, expected(255, 0, 0));
    EXPECT_EQ(second, expected(0, 0, 255));
    EXPECT_EQ(second, direct);
    EXPECT_FALSE(readback.takeOldest(first));

    // Taken buffers are free again, and the pack buffer is left unbound for others.
    EXPECT_TRUE(readback.start());
    GLint packBuffer = -1;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    EXPECT_EQ(packBuffer, 0);
    ASSERT_TRUE(readback.takeOldest(first));
    EXPECT_EQ(first, expected(0, 0, 255));
}

} // namespace
