// DiruvWormModel: a tube that grows along a scene-file path, its thickness swelling with
// noise, and the growth rule it shares with Rirazo's shrinking tubes. Lights at its head
// and its textures are the scene's business.
//
// Usage:
//     Ref<DiruvWormModel> tube(new DiruvWormModel(item.channels, 0.1f));
//     appendChild(samplers, tube);   // the scene update walk calls postUpdate
#pragma once

#include "anim/SceneItem.h"
#include "effects/Worm.h"
#include "scene/Drawable.h"

// What a tube shows at a beat: whether it is drawn, how long it is (in beats along its
// path) and where its head is.
struct WormGrowth {
    bool enabled = false;
    float length = 0;
    float head = 0;
};

// The growth rule shared by the scenes' tubes. Before `start` the tube is hidden; then
// its length is the time since `start` and its head follows the beat up to `end`. With
// `shrink`, from beat 250 on it loses half a beat of length per beat, down to 1.
WormGrowth wormGrowth(float beat, float start, float end, float fullLength, bool shrink);

// Thickness of the tubes at path time t: |16 n| + 1 with n the show's 1D noise at t * 4/7,
// so never below 1. Reads the process-wide noise tables.
float diruvThickness(float t);

class DiruvWormModel : public Drawable {
public:
    // The path (x, y, z) from the first three channels of a scene item, and the noise
    // thickness.
    class EnvelopeFunctor : public WormFunctor {
    public:
        explicit EnvelopeFunctor(const ChannelArray& channels)
            : x(channels[Channel::PositionX]), y(channels[Channel::PositionY]), z(channels[Channel::PositionZ])
        {
        }
        Vec3 evaluate(float time, float& thickness) override;

        Ref<Envelope> x, y, z;
    };

    // Start and end beat from the x channel's first and last keys; the worm is built at
    // its full length (the whole path) with `thickness` as its profile scale (at least
    // 0.0001).
    DiruvWormModel(const ChannelArray& channels, float thickness);

    void postUpdate(float beat) override;
    void draw(const Ref<Device>& device, float time) override;

    Ref<Worm> worm;
    float startBeat = 0;
    float endBeat = 0;
    float fullLength = 0;
    bool shrink = false; // Rirazo's tubes shorten after beat 250
};
