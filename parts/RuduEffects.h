// Rudu's own pieces: the controller that spins and scales the painted plates inside their
// beat window, the river's spray and the falling iron (particle systems with their
// emitters), and the electric wire that hangs on four springs between two poles and is
// drawn as four parallel tubes. Each is a plain node, controller or emitter; putting them
// into the scene is Rudu's business.
//
// Usage:
//     plate->addController(Ref<Controller>(new RosemalingController(item.channels)));
//     Ref<ElectricWire> wire(new ElectricWire(poleA, poleB));   // settles at once
//     appendChild(wire, cable);      // SubModels of wire->bin(), each at its own offset
//     Ref<WaterParticleSystem> spray(new WaterParticleSystem(smokeProgram));
//     Ref<FossParticleSystem> iron(new FossParticleSystem(ironSamplers));
#pragma once

#include "anim/SceneItem.h"
#include "content/show/Rudu.h"
#include "effects/ParticleSystem.h"
#include "effects/SpringSystem.h"
#include "effects/Worm.h"
#include "render/Program.h"
#include "render/SamplerSet.h"
#include "scene/Controller.h"

#include <cstdint>

// A painted plate: shown strictly between the first key of its scale-x channel and 16
// beats after the last, turned by the negated heading, pitch and bank and scaled by the
// scale channels. Its position is the scene's.
class RosemalingController : public Controller {
public:
    explicit RosemalingController(const ChannelArray& channels);
    void apply(Node& target, float beat) override;

    Ref<Envelope> heading, pitch, bank, scaleX, scaleY, scaleZ;
    float start = 0, end = 0;
};

// The spray over the river: particles whose spawn point is kept in their force field
// (the program animates them, so update leaves them be). The first twenty are large
// haze puffs high over the fall; from the 341st on they spawn left of the current.
class WaterEmitter : public Emitter {
public:
    static constexpr int32_t hazePuffs = 20;
    static constexpr int32_t otherSideFrom = 341; // the emission from which the spray changes side

    WaterEmitter();
    Particle& emit(Particle& particle) override;
    void update(ParticleArray&, float) override {}

    uint32_t seed = 1;
    int32_t emitCount = 0;
};

// The spray's points, drawn as billboards: "XAxis" and "YAxis" are the camera's right
// and up directions in the particles' space (the model-view matrix's first two rows).
class WaterParticleSystem : public ParticleSystem {
public:
    static constexpr int32_t particleCount = 682;

    // A WaterEmitter's population of particleCount.
    explicit WaterParticleSystem(const Ref<Program>& program);
    void draw(const Ref<Device>& device, float time) override;

    Ref<Program> program;
};

// The iron stream: pieces start high over the boulder and fall towards the viewer. Their
// lifetimes grow from nothing to 8 +- 4 beats over the first four beats simulated; the
// dead come back while `respawn` holds.
class FossEmitter : public Emitter {
public:
    FossEmitter();
    Particle& emit(Particle& particle) override;
    void update(ParticleArray& particles, float dt) override;

    uint32_t seed = 1;
    float elapsed = 0; // beats simulated
};

// The falling iron, drawn through the tumbling-tetrahedra program ("rirazo") with its textures: it bounces off
// two planes and the boulder's sphere under a slanted gravity, and stops coming back
// after lastRespawnBeat, so the stream runs dry.
class FossParticleSystem : public ParticleSystem {
public:
    static constexpr int32_t particleCount = 4096;

    explicit FossParticleSystem(const Ref<SamplerSet>& samplers);
    // Sets the emitter's respawn for the beat, binds the textures and draws the points.
    void draw(const Ref<Device>& device, float time) override;
    // Whether the stream still renews itself at a beat: up to lastRespawnBeat inclusive.
    static bool respawnsAt(float beat);

    Ref<SamplerSet> samplers;
};

// A wire between two poles, at their upper cross-arms: four masses (the two ends pinned)
// on three springs 2% longer than their spans, so it sags, re-read every step as the keys
// of an (x, y, z) curve along which a thin tube is swept. It draws nothing itself: it
// binds its tube's current mesh, and the SubModels under it draw bin() at their offsets.
class ElectricWire : public Drawable {
public:
    static constexpr int32_t massCount = 4;
    static constexpr float hangHeight = rudu::upperArmHeight;
    static constexpr int32_t settlingCalls = 50; // at times j / 30, j = 0 .. 49

    // The curve through the four keys, thickness 1.
    class WireFunctor : public WormModel::EnvelopeFunctor {
    public:
        using EnvelopeFunctor::EnvelopeFunctor;
    };
    // Gravity: (0, -1, 0) everywhere.
    class WireSpringForceFunc : public SpringForceFunc {
    public:
        Vec3 force(const Vec3&) override { return {0, -1, 0}; }
    };

    // Hangs the wire between the nodes' current positions and lets it settle.
    ElectricWire(const Ref<Node>& endA, const Ref<Node>& endB);
    // Pins the ends to the nodes' positions, steps the springs and, when a step was
    // taken, rebuilds the tube through the masses.
    void postUpdate(float beat) override;
    void draw(const Ref<Device>& device, float time) override;
    // The bin every cable draws: the tube's full length, the same in both meshes.
    MeshBin bin() const;

    Ref<Worm> worm;
    Ref<SpringSystem> springs;
    Ref<Node> endA, endB;
    Ref<Envelope> x, y, z;

private:
    void copyMassesToKeys();

    EnvelopeKey* keys[3][massCount] = {}; // owned by x, y, z
};
