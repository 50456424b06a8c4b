// The overlay's fade factor at the edges and centres of its beat windows.
#include "pipeline/OverlayFade.h"

#include <gtest/gtest.h>

namespace {

TEST(OverlayFade, IsOneAtEveryOpenWindowEdgeAndOutsideTheWindows)
{
    const float edges[] = {16, 124, 128, 132, 188, 192, 260, 266, 366, 368, 398, 402, 552, 560};
    for (float beat : edges)
        EXPECT_EQ(overlayFade(beat), 1.0f) << "beat " << beat;
    const float between[] = {20, 100, 150, 200, 300, 380, 450, 600};
    for (float beat : between)
        EXPECT_EQ(overlayFade(beat), 1.0f) << "beat " << beat;
}

TEST(OverlayFade, FallsTowardsBlackInsideTheWindows)
{
    struct Case {
        float beat;
        float fade;
    };
    const Case cases[] = {
        {-3, 0},                // before the music is audible
        {0, 0},                 // the picture starts black
        {8, 0.5f},              // fade in: half way
        {15.999f, 1.0f},
        {126, 0.417010f},       // t = 0.5 / 0.9
        {127.9f, 0},            // t clamps to 1 before the window ends
        {128.5f, 0},            // the first fifth of the window stays black
        {130, 0.316406f},       // t = 0.375
        {190, 0.5f},
        {263, 0},               // dip: black in the middle
        {261.5f, 0.5f},
        {264.5f, 0.5f},
        {367, 0.259259f},       // t = 2 / 3
        {400, 0},
        {556, 0.5f},
        {559.999f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(overlayFade(c.beat), c.fade, 2e-5f) << "beat " << c.beat;
}

} // namespace
