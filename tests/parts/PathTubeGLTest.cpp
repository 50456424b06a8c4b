// A path tube on a headless context: the settings and the growth rule it was given are
// the ones its worm is built and rebuilt with.
#include "parts/PathTube.h"
#include "parts/RirazoEffects.h"

#include "tests/support/Envelopes.h"
#include "tests/support/GLContext.h"

#include <memory>

namespace {

using PathTubeGLTest = GLTest;

TEST_F(PathTubeGLTest, BuildsWithItsSettingsAndGrowsByItsRule)
{
    // A straight path from beat 200 (x = 0) to 240 (x = 40).
    ChannelArray channels;
    channels[Channel::PositionX] = linearEnvelope(200, 0, 240, 40);
    channels[Channel::PositionY] = linearEnvelope(200, 1, 240, 1);
    const WormSettings settings{7, 4, 2, 32, 0.5f};
    Ref<PathTube> tube(
        new PathTube(channels, std::make_unique<PathTube::PathFunctor>(channels), settings, shrinkingWormGrowth));
    const Worm& worm = *tube->worm;
    EXPECT_FLOAT_EQ(tube->startBeat, 200);
    EXPECT_FLOAT_EQ(tube->endBeat, 240);
    EXPECT_EQ(worm.sides, 7);
    EXPECT_EQ(worm.segmentsPerUnit, 4);
    EXPECT_FLOAT_EQ(worm.uRepeat, 2);
    EXPECT_FLOAT_EQ(worm.vRepeat, 32);
    EXPECT_FLOAT_EQ(worm.profileScale, 0.5f);
    EXPECT_EQ(worm.maxSegments, 160);

    struct Case {
        float beat;
        bool enabled;
        int32_t rings; // 4 per beat of length
    };
    for (const Case& c : {Case{199, false, 0}, Case{230, true, 120}, Case{260, true, 140}, Case{400, true, 4}}) {
        tube->postUpdate(c.beat);
        EXPECT_EQ(tube->enabled, c.enabled ? 1 : 0) << c.beat;
        if (c.enabled) {
            EXPECT_EQ(worm.meshes[worm.currentMesh]->bins[0].indexCount, 6 * 7 * c.rings) << c.beat;
        }
    }
}

} // namespace
