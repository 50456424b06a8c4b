// DiruvWormModel: Diruv's glowing tubes, path tubes whose thickness swells with the
// noise along their path. Lights at their heads and their textures are the scene's
// business.
//
// Usage:
//     Ref<DiruvWormModel> tube(new DiruvWormModel(item.channels, 0.1f));
//     appendChild(samplers, tube);   // the scene update walk calls postUpdate
#pragma once

#include "parts/PathTube.h"

// Thickness of the tubes at path time t: |16 n| + 1 with n the path noise, so never
// below 1.
float diruvThickness(float t);

class DiruvWormModel : public PathTube {
public:
    // The item's path with the noise thickness.
    class EnvelopeFunctor : public PathFunctor {
    public:
        using PathFunctor::PathFunctor;
        Vec3 evaluate(float time, float& thickness) override;
    };

    // A tube over the item's path, 9 sides, 8 rings per beat, the texture once around
    // and 128 times along, `thickness` as its profile scale; grows by wormGrowth.
    DiruvWormModel(const ChannelArray& channels, float thickness);
};
