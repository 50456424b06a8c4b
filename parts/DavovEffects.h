// Davov's own pieces: the tubes and the spirals that wind round them, the particle
// streams that pour from the spiral heads and the rain, the camera's pulsing field of
// view, the floor quads that flip up and vanish, and the lights' closing fade. Each is a
// plain node, controller or emitter; putting them into a scene is Davov's business.
//
// Usage:
//     appendChild(samplers, Ref<Node>(new DavovWormModel(item.channels, 0.5f)));
//     appendChild(samplers, Ref<Node>(new DavovSpiralModel(item.channels, 0.125f)));
//     quad->addController(Ref<Controller>(new DavovQuadsController(404)));
//     stream->setEmitter(std::make_unique<DavovEmitter>(item.channels));
#pragma once

#include "effects/Particles.h"
#include "parts/PathTube.h"
#include "scene/Controller.h"

#include <cstdint>

// How far the tubes swell at path time t: |8 n| + 1 with n the path noise.
float davovTubeSwell(float t);
// The spiral's distance from its tube's path at path time t, kept clear of the tube.
float davovSpiralRadius(float t);
// Where the spiral is at path time t: one turn a beat round the point `onPath`.
Vec3 davovSpiralPoint(const Vec3& onPath, float t);

// A tube along a scene item's path, swelling with the path noise: 24 sides, 9 rings a
// beat, `thickness` as the profile scale.
class DavovWormModel : public PathTube {
public:
    class EnvelopeFunctor : public PathFunctor {
    public:
        using PathFunctor::PathFunctor;
        Vec3 evaluate(float time, float& thickness) override;
    };

    DavovWormModel(const ChannelArray& channels, float thickness);
};

// A thin tube winding once a beat round the same path, out of the tube's reach: 12
// sides, 36 rings a beat, `thickness` as the profile scale.
class DavovSpiralModel : public PathTube {
public:
    class EnvelopeFunctor : public PathFunctor {
    public:
        using PathFunctor::PathFunctor;
        Vec3 evaluate(float time, float& thickness) override;
    };

    DavovSpiralModel(const ChannelArray& channels, float thickness);
};

// The camera's field of view: 45 less a pulse every four beats from beat 400 (down to
// 44 and back, a second drop at 1.5 beats); 45 after beat 496. Writes into a Camera.
class DavovFOVController : public Controller {
public:
    DavovFOVController();
    void apply(Node& target, float beat) override;
    // The field of view at a beat.
    float fieldOfView(float beat) const;

    Ref<Envelope> pulse; // over the four beats of a period
};

// A floor quad's four beats from `start`: shown only strictly inside them, it grows out
// of nothing while turning half a turn in the first beat, stays, then shrinks while
// turning the second half in the last beat.
class DavovQuadsController : public Controller {
public:
    explicit DavovQuadsController(float start) : start(start), end(start + 4), rate(1.0f / 4) {}
    void apply(Node& target, float beat) override;

    float start, end, rate;
};

// A light's intensity: `base` up to beat 528, fading smoothly to 0 at beat 552. Nodes
// that are not lights are left alone.
class DavovLightController : public Controller {
public:
    explicit DavovLightController(float base) : base(base) {}
    void apply(Node& target, float beat) override;
    float intensity(float beat) const;

    float base;
};

// A stream pouring from the head of a spiral: particles start on the spiral at the
// current beat and leave it downwards and sideways; the dead ones (below the ground,
// out of life or size) come back, at most 6 a step, until the path's last beat.
class DavovEmitter : public Emitter {
public:
    explicit DavovEmitter(const ChannelArray& channels);
    Particle& emit(Particle& particle) override;
    void update(ParticleArray& particles, float dt) override;

    uint32_t randomState = 1;
    Ref<Envelope> x, y, z;
    float currentBeat = 0; // set by the scene before each step
    float startBeat = 0;   // the x channel's first and last keys
    float endBeat = 0;
    int32_t reemitted = 0; // in the current step
};

// Rain: drops start 40 units up across x in [-8, 8] and fall 2.5 to 3.5 units a beat;
// those below the ground come back, at most 9 a step.
class DavovRainEmitter : public Emitter {
public:
    DavovRainEmitter();
    Particle& emit(Particle& particle) override;
    void update(ParticleArray& particles, float dt) override;

    uint32_t randomState = 1;
    int32_t reemitted = 0; // in the current step
};
