// PathTube: the scenes' tubes along a scene item's path - a WormModel whose span is the
// item's x channel, with the worm settings, the curve and the growth rule chosen by the
// scene. What a tube carries (lights, textures) is the scene's business.
//
// Usage:
//     Ref<PathTube> tube(new PathTube(item.channels, std::make_unique<PathTube::PathFunctor>(item.channels),
//                                     WormSettings{9, 8, 2, 32, 0.5f}, shrinkingWormGrowth));
//     appendChild(samplers, tube);   // the scene update walk calls postUpdate
#pragma once

#include "anim/SceneItem.h"
#include "effects/Worm.h"

#include <memory>

// The show's one-dimensional noise along a tube's path at path time t: one noise unit,
// and a zero, every 1.75 beats. Reads the process-wide noise tables.
float pathNoise(float t);

class PathTube : public WormModel {
public:
    // The path (x, y, z) from a scene item's first three channels, thickness 1. Scene
    // functors derive from it and add their own thickness or offset to point(t).
    class PathFunctor : public WormModel::EnvelopeFunctor {
    public:
        explicit PathFunctor(const ChannelArray& channels);
    };

    // Start and end beat from the x channel's first and last keys; the worm is built at
    // its full length with `settings`.
    PathTube(const ChannelArray& channels, std::unique_ptr<WormFunctor> functor, const WormSettings& settings,
             WormGrowthRule growthRule = wormGrowth);
    // The plain tube along the path: WormModel's generic settings, `thickness` thick.
    PathTube(const ChannelArray& channels, float thickness);
};
