// Worm: a closed tube swept along a curve, rebuilt on demand into one of two GPU meshes
// that alternate, so the mesh written is never the one the previous frame drew. The
// geometry (profile, frame, rings, caps, index layout) is WormGeometry's; Worm owns the
// meshes. WormModel is the generic tube node: it follows three animation envelopes and
// grows from its start beat as the music advances.
//
// Usage:
//     Ref<Worm> worm(new Worm);
//     worm->setFunctor(std::make_unique<MyFunctor>());
//     worm->sides = 12; worm->segmentsPerUnit = 16;  // shape parameters too
//     worm->init(maxLength);                          // after the parameters are final
//     every frame: worm->update(length, headTime);
//     draw worm->meshes[worm->currentMesh] (one ranged draw of its bin).
#pragma once

#include "anim/Envelope.h"
#include "assets/Mesh.h"
#include "effects/WormGeometry.h"
#include "render/Device.h"
#include "scene/Drawable.h"
#include "scene/Object.h"

#include <cstdint>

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

// A tube along three envelopes (x, y, z) from the x envelope's first key to its last:
// disabled before its start beat, then growing with the beat, and complete from the
// end beat on.
class WormModel : public Drawable {
public:
    // The curve (x(t), y(t), z(t)) with thickness 1.
    class EnvelopeFunctor : public WormFunctor {
    public:
        EnvelopeFunctor(Ref<Envelope> x, Ref<Envelope> y, Ref<Envelope> z)
            : x(std::move(x)), y(std::move(y)), z(std::move(z)) {}
        Vec3 evaluate(float time, float& thickness) override;

        Ref<Envelope> x, y, z;
    };

    WormModel(const Ref<Envelope>& x, const Ref<Envelope>& y, const Ref<Envelope>& z, float thickness);

    void postUpdate(float beat) override;
    void draw(const Ref<Device>& device, float time) override;

    Ref<Worm> worm;
    float startBeat = 0;
    float endBeat = 0;
};
