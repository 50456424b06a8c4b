// The blend states forward particles are drawn with, by name.
#include "parts/ForwardParticles.h"

#include <gtest/gtest.h>

namespace {

// Looks up the blend state for four particle blends and compares it field by field with the
// expected factors; no GL context is needed.
TEST(ParticleBlend, NamesTheFactorsTheScenesDrawWith)
{
    struct Case {
        ParticleBlend blend;
        BlendFactor source, destination;
    };
    // With source 0.5 over destination 0.5, Screen gives 0.5 + 0.5 * 0.5 = 0.75 and Darken gives
    // 0.25, as its source only dims what is there.
    const Case cases[] = {
        {ParticleBlend::Add, BlendFactor::One, BlendFactor::One},
        {ParticleBlend::AlphaAdd, BlendFactor::SrcAlpha, BlendFactor::One},
        {ParticleBlend::Screen, BlendFactor::One, BlendFactor::OneMinusSrcColor},
        {ParticleBlend::Darken, BlendFactor::Zero, BlendFactor::OneMinusSrcColor},
    };
    for (const Case& c : cases) {
        const BlendState state = particleBlendState(c.blend);
        EXPECT_TRUE(state.enable);
        EXPECT_EQ(state.op, BlendOp::Add);
        EXPECT_EQ(state.srcColor, c.source);
        EXPECT_EQ(state.dstColor, c.destination);
        EXPECT_EQ(state.srcAlpha, BlendFactor::Zero) << "alpha follows the colour factors";
        EXPECT_EQ(state.dstAlpha, BlendFactor::Zero);
        EXPECT_EQ(state.targetMask, 1u);
    }
}

} // namespace
