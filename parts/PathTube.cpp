/*
 * Forwards a scene item's channels to WormModel's constructors, so the x channel sets the tube's
 * span, and supplies noise to vary a tube along its path.
 */
#include "parts/PathTube.h"

#include "effects/Perlin.h"

#include <utility>

float pathNoise(float t)
{
    // 4/7 as a single-precision constant.
    return Perlin::instance().noise1(t * 0.5714285969734192f);
}

PathTube::PathFunctor::PathFunctor(const ChannelArray& channels)
    : EnvelopeFunctor(channels[Channel::PositionX], channels[Channel::PositionY], channels[Channel::PositionZ])
{
}

// Takes ownership of the functor: it is moved on to WormModel, and the caller's pointer is left
// empty.
PathTube::PathTube(const ChannelArray& channels, std::unique_ptr<WormFunctor> functor, const WormSettings& settings,
                   WormGrowthRule growthRule)
    : WormModel(channels[Channel::PositionX], std::move(functor), settings, growthRule)
{
}

PathTube::PathTube(const ChannelArray& channels, float thickness)
    : WormModel(channels[Channel::PositionX], channels[Channel::PositionY], channels[Channel::PositionZ], thickness)
{
}
