// Worm: a closed tube swept along a curve, rebuilt on demand into one of two GPU meshes
// that alternate, so the mesh written is never the one the previous frame drew. The
// geometry (profile, frame, rings, caps, index layout) is WormGeometry's; Worm owns the
// meshes. WormModel is the tube node: it follows a curve over a span of beats and grows
// with the music by a growth rule (the generic one, or a scene's own).
//
// Usage:
//     Ref<Worm> worm(new Worm);
//     worm->setFunctor(std::make_unique<MyFunctor>());
//     worm->sides = 12; worm->segmentsPerUnit = 16;  // shape parameters too
//     worm->init(maxLength);                          // after the parameters are final
//     every frame: worm->update(length, headTime);
//     draw worm->meshes[worm->currentMesh] (one ranged draw of its bin).
//
//     Ref<WormModel> tube(new WormModel(x, y, z, 0.5f));  // the generic tube node
#pragma once

#include "anim/Envelope.h"
#include "assets/Mesh.h"
#include "effects/WormGeometry.h"
#include "render/Device.h"
#include "scene/Drawable.h"
#include "scene/Object.h"

#include <cstdint>
#include <memory>

class Worm : public Object, public WormGeometry {
public:
    // Sizes both meshes for maxLength (16-bit indices when they fit) and builds the
    // profile. Always true.
    bool init(float newMaxLength);
    // Rebuilds the tube into the other mesh: head at `time`, reaching back `length`.
    // A tube too short for two rings empties the current mesh's bin instead (and does
    // not switch meshes).
    void update(float length, float time);
    // Binds the current mesh's buffers and draws its bin.
    void draw(const Ref<Device>& device) const;

    Ref<Mesh> meshes[2];
    int32_t currentMesh = 0;
};

// How a tube node's worm is sampled and textured, set before its init. The defaults are
// the generic tube's.
struct WormSettings {
    int32_t sides = 9;
    int32_t segmentsPerUnit = 8;
    float uRepeat = 1;
    float vRepeat = 8;
    float thickness = 1; // the profile scale, kept at 0.0001 or more
};

// A worm along `functor` sampled and textured by `settings`, sized (init) for maxLength.
// Its meshes stay empty until its first update.
Ref<Worm> makeWorm(std::unique_ptr<WormFunctor> functor, const WormSettings& settings, float maxLength);

// What a tube shows at a beat: whether it is drawn, how long it is (in beats along its
// path) and where its head is.
struct WormGrowth {
    bool enabled = false;
    float length = 0;
    float head = 0;
};

// A growth rule: what a tube whose path runs from beat `start` to beat `end` shows at
// `beat`. A plain function of its arguments.
using WormGrowthRule = WormGrowth (*)(float beat, float start, float end);

// The generic rule: hidden before `start`; then the length is the time since `start`
// and the head follows the beat up to `end`, where the tube stays complete.
WormGrowth wormGrowth(float beat, float start, float end);

// A tube along a curve over the beats from its span envelope's first key to its last,
// built at its full length; every post-update asks its growth rule what to show.
class WormModel : public Drawable {
public:
    // The curve (x(t), y(t), z(t)) with thickness 1; an empty envelope reads as 0.
    class EnvelopeFunctor : public WormFunctor {
    public:
        EnvelopeFunctor(Ref<Envelope> x, Ref<Envelope> y, Ref<Envelope> z)
            : x(std::move(x)), y(std::move(y)), z(std::move(z)) {}
        Vec3 evaluate(float time, float& thickness) override;
        // The point alone, for functors built on this one.
        Vec3 point(float time) const;

        Ref<Envelope> x, y, z;
    };

    // The generic tube: along (x, y, z) with the default settings and the given
    // thickness, growing by wormGrowth.
    WormModel(const Ref<Envelope>& x, const Ref<Envelope>& y, const Ref<Envelope>& z, float thickness);
    // Any tube: `functor` is its curve, `span` gives its start and end beat (none or no
    // keys: both 0).
    WormModel(const Ref<Envelope>& span, std::unique_ptr<WormFunctor> functor, const WormSettings& settings,
              WormGrowthRule growthRule = wormGrowth);

    // Enables the node and rebuilds the worm as the growth rule says, or disables it.
    void postUpdate(float beat) override;
    void draw(const Ref<Device>& device, float time) override;

    Ref<Worm> worm;
    float startBeat = 0;
    float endBeat = 0;
    WormGrowthRule growthRule;
};
