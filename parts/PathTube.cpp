#include "parts/PathTube.h"

#include "effects/Perlin.h"

#include <algorithm>

namespace {

// Beat after which shrinking tubes lose length, and how fast (beats of length per beat).
constexpr float shrinkBeat = 250;
constexpr float shrinkRate = 0.5f;
constexpr float shortestShrunk = 1;

} // namespace

float pathNoise(float t)
{
    // 4/7 as a single-precision constant.
    return Perlin::instance().noise1(t * 0.5714285969734192f);
}

WormGrowth shrinkingWormGrowth(float beat, float start, float end)
{
    WormGrowth growth = wormGrowth(beat, start, end);
    if (growth.enabled && beat > shrinkBeat)
        growth.length = std::max((end - start) - (beat - shrinkBeat) * shrinkRate, shortestShrunk);
    return growth;
}

PathTube::PathFunctor::PathFunctor(const ChannelArray& channels)
    : EnvelopeFunctor(channels[Channel::PositionX], channels[Channel::PositionY], channels[Channel::PositionZ])
{
}

PathTube::PathTube(const ChannelArray& channels, std::unique_ptr<WormFunctor> functor, const WormSettings& settings,
                   WormGrowthRule growthRule)
    : WormModel(channels[Channel::PositionX], std::move(functor), settings, growthRule)
{
}
