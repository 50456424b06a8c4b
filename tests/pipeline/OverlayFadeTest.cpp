// The overlay's fade factor at the edges and centres of its beat windows.
#include "pipeline/OverlayFade.h"

#include "content/show/Show.h"

#include <gtest/gtest.h>

namespace {

TEST(OverlayFade, IsOneAtEveryOpenWindowEdgeAndOutsideTheWindows)
{
    const float intro = introRange.end, rudu = ruduRange.end, viroduverer = viroduvererRange.start,
                diruv = diruvRange.start, davov = davovRange.start, end = showRange.end;
    const float edges[] = {16, intro - 4, intro, intro + 4, rudu - 4, rudu, viroduverer - 3, viroduverer + 3,
                           diruv - 2, diruv, davov - 2, davov + 2, end - 8, end};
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
        {viroduvererRange.start, 0}, // dip: black in the middle
        {261.5f, 0.5f},
        {264.5f, 0.5f},
        {367, 0.259259f},       // t = 2 / 3
        {davovRange.start, 0},
        {556, 0.5f},
        {559.999f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(overlayFade(c.beat), c.fade, 2e-5f) << "beat " << c.beat;
}

} // namespace
