// The growth rules of the scenes' path tubes: the generic one, and the shrinking one of
// Rirazo's thick tubes.
#include "parts/PathTube.h"
#include "parts/RirazoEffects.h"

#include <gtest/gtest.h>

namespace {

TEST(GrowthRules, ShowWhatTheTubeHasGrownTo)
{
    struct Case {
        WormGrowthRule rule;
        float start, end; // the path's span
        float beat;
        bool enabled;
        float length, head;
    };
    const Case cases[] = {
        {wormGrowth, 370, 390, 369.9f, false, 0, 0}, // hidden before the start
        {wormGrowth, 370, 390, 370, true, 0, 370},   // shown, but nothing to draw yet
        {wormGrowth, 370, 390, 375.5f, true, 5.5f, 375.5f},
        {wormGrowth, 370, 390, 390, true, 20, 390},
        {wormGrowth, 370, 390, 398, true, 28, 390}, // complete: the worm clamps the length to its path
        {wormGrowth, 200, 240, 300, true, 100, 240}, // no shrinking for the generic rule
        // Rirazo's thick tubes: half a beat of length lost per beat after beat 250, down to 1.
        {shrinkingWormGrowth, 200, 240, 199, false, 0, 0},
        {shrinkingWormGrowth, 200, 240, 230, true, 30, 230},
        {shrinkingWormGrowth, 200, 240, 250, true, 50, 240}, // not yet at 250 itself
        {shrinkingWormGrowth, 200, 240, 252, true, 39, 240},
        {shrinkingWormGrowth, 200, 240, 260, true, 35, 240},
        {shrinkingWormGrowth, 200, 240, 327, true, 1.5f, 240},
        {shrinkingWormGrowth, 200, 240, 328, true, 1, 240},
        {shrinkingWormGrowth, 200, 240, 400, true, 1, 240},
    };
    for (const Case& c : cases) {
        const WormGrowth g = c.rule(c.beat, c.start, c.end);
        const bool shrinking = c.rule == shrinkingWormGrowth;
        EXPECT_EQ(g.enabled, c.enabled) << shrinking << " " << c.beat;
        EXPECT_FLOAT_EQ(g.length, c.length) << shrinking << " " << c.beat;
        EXPECT_FLOAT_EQ(g.head, c.head) << shrinking << " " << c.beat;
    }
}

} // namespace
