// Diruv's arithmetic apart from GL: how thick its tubes are, where their paths run, and
// the cracks' "alpha".
#include "parts/Diruv.h"
#include "parts/DiruvWormModel.h"

#include "effects/Perlin.h"
#include "tests/support/Envelopes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct Noise : ::testing::Test {
    static void SetUpTestSuite() { Perlin::instance().init(); }
    static void TearDownTestSuite() { Perlin::destroyInstance(); }
};

TEST_F(Noise, ThicknessIsNeverBelowOneAndFollowsTheNoise)
{
    float thinnest = 100, thickest = 0;
    for (float t = 360; t < 410; t += 0.01f) {
        const float thickness = diruvThickness(t);
        thinnest = std::min(thinnest, thickness);
        thickest = std::max(thickest, thickness);
    }
    EXPECT_GE(thinnest, 1.0f);
    EXPECT_LT(thinnest, 1.05f); // the noise crosses 0 every 1.75 beats
    EXPECT_GT(thickest, 3.0f);  // and swells the tube well beyond its base size
    // 7 beats are 4 noise units: every 1.75 beats a lattice point, where the noise is 0
    // and the tube at its base size.
    EXPECT_FLOAT_EQ(diruvThickness(0), 1);
    EXPECT_FLOAT_EQ(diruvThickness(7), 1);
    for (int point = 206; point <= 234; ++point)
        EXPECT_NEAR(diruvThickness(1.75f * float(point)), 1, 1e-3f) << "beat " << 1.75f * float(point);
}

TEST_F(Noise, TheFunctorFollowsTheFirstThreeChannels)
{
    ChannelArray channels;
    channels[Channel::PositionX] = linearEnvelope(370, 0, 380, 10);
    channels[Channel::PositionY] = linearEnvelope(370, 2, 380, 4);
    // z stays empty: 0 everywhere. The rotation slots must not matter.
    channels[Channel::Heading] = linearEnvelope(370, 100, 380, 200);
    DiruvWormModel::EnvelopeFunctor functor(channels);
    float thickness = 0;
    const Vec3 p = functor.evaluate(375, thickness);
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 3);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(thickness, diruvThickness(375));
    const Vec3 after = functor.evaluate(395, thickness);
    EXPECT_FLOAT_EQ(after.x, 10); // constant past the last key
}

TEST(CrackAlpha, FallsFromOneToMinusPointTwo)
{
    struct Case {
        float beat, alpha;
    };
    const Case cases[] = {{368, 1}, {372, 0.5f}, {376, 0}, {377.6f, -0.2f}, {390, -0.2f}, {399.9f, -0.2f}};
    for (const Case& c : cases)
        EXPECT_NEAR(diruvCrackAlpha(c.beat), c.alpha, 1e-6f) << c.beat;
}

} // namespace
