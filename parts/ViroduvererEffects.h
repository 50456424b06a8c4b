// Viroduverer's own pieces: the controller that sinks the fiddle players, the grass patch
// that bows away from the harvester, the harvester's four particle emitters and its leaf
// stream, and two kinds of tube — the exhaust pipes sliding out of the cab along a fixed
// curve, and the snakes winding along scene-file paths. Putting them into the scene graph
// and choosing when the particle systems step is Viroduverer's business.
//
// Usage:
//     fiddler->addController(Ref<Controller>(new FiddleManController(at.y)));
//     smoke->setEmitter(std::make_unique<HarvesterSmokeEmitter>(body)); smoke->init(256);
//     appendChild(cab, Ref<Node>(new HarvesterPipeWorm(+1)));
//     appendChild(samplers, Ref<Node>(new HarvesterSnake(item.channels)));
#pragma once

#include "anim/SceneItem.h"
#include "effects/ParticleSystem.h"
#include "effects/Worm.h"
#include "render/Program.h"
#include "scene/Controller.h"
#include "scene/Model.h"

#include <cstdint>
#include <vector>

// The fiddle players sink by 2 units a beat from beat 293 and are gone from beat 300.
class FiddleManController : public Controller {
public:
    explicit FiddleManController(float baseY) : baseY(baseY) {}
    // enabled := beat < 300; position y := baseY less the sinking.
    void apply(Node& target, float beat) override;

    float baseY;
};

// A grass patch that tells its program where it stands, the time since the scene began
// and where the harvester is ("position", "time", "z_offset": the followed node's world
// z less 1), so the blades can bow away from the machine.
class GrassSubModel : public SubModel {
public:
    GrassSubModel(const MeshBin& bin, const Ref<Node>& follow, const Ref<Program>& program, const Vec3& position)
        : SubModel(bin), follow(follow), program(program), position(position)
    {
    }
    void draw(const Ref<Device>& device, float beat) override;

    Ref<Node> follow;
    Ref<Program> program;
    Vec3 position;
};

// The leaves: drawn by the scene walk from the scene's start, stepped only after beat 304.
// Until its first step the system shows nothing (every point has size 0).
class HarvesterLeafParticles : public ParticleSystem {
public:
    // ParticleSystem::init, then both vertex buffers filled with size-0 points.
    bool init(int32_t count);
    void preUpdate(float beat) override;
    void draw(const Ref<Device>& device, float beat) override;
};

// What the four harvester emitters share: particles start at offsets from the harvester
// body's world position, cycling through the offsets one emission at a time, and every
// step the whole population drifts by the base velocity plus a random push. Each emitter
// draws from its own random state, starting at 1.
class HarvesterEmitter : public Emitter {
public:
    // The emitter's fixed numbers.
    struct Settings {
        float durationSpread, sizeGrowth;      // beats; size per beat
        std::vector<Vec3> offsets;             // from the source, cycled
        Vec3 baseVelocity;                     // units per beat
        float spread;                          // of the random push
        float stepDuration, stepDurationSpread; // set at every step for the particles emitted then
        int32_t reemitLimit;                   // per step; -1 for none
    };

    HarvesterEmitter(const Ref<Node>& source, Settings settings);

    // Moves, ages, grows and drifts every particle, then emits into the dead ones (life or
    // size at or below 0).
    void update(ParticleArray& particles, float dt) override;

    // Three draws, taken as z, y and x, normalised.
    Vec3 randomDirection();
    // The source's world position plus the next offset (none: the position alone).
    Vec3 nextSpawnPoint();

    Ref<Node> source;
    uint32_t seed = 1;
    int32_t spawnIndex = 0;
    Settings settings;
};

// Exhaust smoke from the two pipes behind the cab.
class HarvesterSmokeEmitter : public HarvesterEmitter {
public:
    explicit HarvesterSmokeEmitter(const Ref<Node>& source);
    Particle& emit(Particle& particle) override;
};

// Debris thrown out at the four corners under the harvester, and dark exhaust from under
// its front: the same emission, sideways speed drawn anew.
class HarvesterDebrisEmitter : public HarvesterEmitter {
public:
    explicit HarvesterDebrisEmitter(const Ref<Node>& source);
    // Also the dark smoke's emission.
    Particle& emit(Particle& particle) override;

protected:
    HarvesterDebrisEmitter(const Ref<Node>& source, Settings settings);
};

class HarvesterDarkSmokeEmitter : public HarvesterDebrisEmitter {
public:
    explicit HarvesterDarkSmokeEmitter(const Ref<Node>& source);
};

// Leaves blown up behind the harvester, at most 2 new ones a step.
class HarvesterLeafEmitter : public HarvesterEmitter {
public:
    explicit HarvesterLeafEmitter(const Ref<Node>& source);
    Particle& emit(Particle& particle) override;
};

// An exhaust pipe sliding out of the cab on side +1 (right) or -1 (left) along a fixed
// curve in the cab's frame: out from beat 304, back in over beats 336-343, hidden until
// 352, out again by 359.
class HarvesterPipeWorm : public Drawable {
public:
    // The pipe's curve over path times 0-7, its coil turning with `phase` and swelling
    // with the noise.
    class PipeWormFunctor : public WormFunctor {
    public:
        explicit PipeWormFunctor(float side);
        Vec3 evaluate(float t, float& thickness) override;

        Ref<Envelope> x, y, z;
        float side;
        float phase = 0;
    };

    explicit HarvesterPipeWorm(float side);
    // Shows or hides the pipe and rebuilds it as far out as the beat says.
    void postUpdate(float beat) override;
    void draw(const Ref<Device>& device, float beat) override;

    Ref<Worm> worm;
    PipeWormFunctor* functor; // owned by the worm
};

// Whether the pipe shows at a beat and how far out along its curve its head is (the
// length is always the whole curve, 7; the part before path time 0 folds into the
// pipe's mouth).
WormGrowth harvesterPipeGrowth(float beat);

// A snake winding along a scene item's path, 8 beats long, from the z channel's first key
// to 8 beats after its last. The y channel is extended so the snake rises out of the
// ground before its path and sinks back after it.
class HarvesterSnake : public Drawable {
public:
    class SnakeFunctor : public WormFunctor {
    public:
        SnakeFunctor(const ChannelArray& channels);
        Vec3 evaluate(float t, float& thickness) override;

        Ref<Envelope> x, y, z;
        float head = 0;
        float tail = 0;
    };

    // Changes the item's y channel (see above). The z channel must have keys.
    explicit HarvesterSnake(const ChannelArray& channels);
    // enabled := start <= beat <= end; when enabled, the head at the beat.
    void postUpdate(float beat) override;
    void draw(const Ref<Device>& device, float beat) override;

    Ref<Worm> worm;
    SnakeFunctor* functor; // owned by the worm
    float start = 0, end = 0;
    float length = 8;
};
