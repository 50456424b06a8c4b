// CPU particle simulation: the particle record, the pluggable Emitter and Operators, and
// ParticleSimulation, which holds a population and advances it by a clamped step.
// Nothing here touches GL: ParticleSystem (ParticleSystem.h) adds the vertex buffers and
// the draw, and the concrete emitters belong to the scenes.
//
// Usage:
//     ParticleSimulation& sim = system;           // a ParticleSystem is one
//     sim.setEmitter(std::make_unique<MyEmitter>());
//     sim.addOperator(std::make_unique<Force>(Vec3{0, -1, 0}, 2.0f));
//     sim.addOperator(std::make_unique<ForceToVelocity>());
//     sim.populate(1024);
//     every frame: sim.advance(beat);  // operators in order, then the emitter
#pragma once

#include "effects/VectorMath.h"
#include "scene/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Thirteen floats; the first six (position, size, life, inverseMass) are copied verbatim
// into the vertex stream, so the order and width are fixed.
struct Particle {
    Vec3 position;      // in the system's local space
    float size = 0;     // sprite size for the shader
    float life = 0;     // falls linearly to 0
    float inverseMass = 0;
    Vec3 velocity;      // units per beat
    Vec3 force;         // accumulator; emitters clear it every step (or keep own data here)
    float lifeDecay = 0; // life lost per beat
};
static_assert(sizeof(Particle) == 13 * sizeof(float), "Particle must stay thirteen packed floats");
static_assert(offsetof(Particle, inverseMass) == 5 * sizeof(float), "the vertex form is the first six floats");

// Vertex form of a particle: "POSITION" = position at byte 0, "NORMAL" = (size, life,
// inverseMass) at byte 12.
constexpr int32_t particleVertexStride = 24;
constexpr int32_t particleVertexFloats = 6;

using ParticleArray = std::vector<Particle>;

// Gives each particle its initial state and, once per step, moves, ages and re-emits.
class Emitter {
public:
    virtual ~Emitter() = default;

    // Fills the record with a new particle (concrete emitters call initParticle first).
    virtual Particle& emit(Particle& particle) = 0;
    // Moves, ages and re-emits dead particles.
    virtual void update(ParticleArray& particles, float dt) = 0;

    // The base state: zero position, velocity and force; life, mass, size and decay drawn
    // from the base and spread values with the process-wide random state.
    void initParticle(Particle& particle);

    // The eight base and spread values below, in their order, set together.
    struct Base {
        float duration, durationSpread, mass, massSpread, life, lifeSpread, size, sizeSpread;
    };
    void setBase(const Base& base);

    // When false, an emitter that honours it stops re-emitting dead particles.
    bool respawn = true;
    float durationBase = 1, durationSpread = 0; // beats a new particle lives
    float massBase = 1, massSpread = 0;
    float lifeBase = 1, lifeSpread = 0;
    float sizeBase = 1, sizeSpread = 0;

    // The random state initParticle draws from; one for the whole process, starting at 1.
    static uint32_t sharedRandomState;
};

// The settings of the step the emitters share. For each particle in turn: it moves by its
// velocity, ages by its decay (`ages`), drops its force (`clearsForce`), takes the
// emitter's own change, and, when the emitter counts it dead, is emitted anew, at most
// `reemitCap` in a step (-1: no cap).
struct ParticleStep {
    bool ages = true;
    bool clearsForce = true;
    int32_t reemitCap = -1;
};

// That step over `particles`; `change(particle)` is the emitter's own change and
// `dead(particle)` whether it is to be emitted anew. The number emitted anew.
template <class Change, class Dead>
int32_t stepParticles(Emitter& emitter, ParticleArray& particles, float dt, const ParticleStep& step, Change change,
                      Dead dead)
{
    int32_t reemitted = 0;
    for (Particle& p : particles) {
        p.position += p.velocity * dt;
        if (step.ages)
            p.life -= p.lifeDecay * dt;
        if (step.clearsForce)
            p.force = Vec3{};
        change(p);
        if (dead(p) && (step.reemitCap < 0 || reemitted < step.reemitCap)) {
            emitter.emit(p);
            ++reemitted;
        }
    }
    return reemitted;
}

// Changes every particle once per step.
class Operator {
public:
    virtual ~Operator() = default;
    virtual void apply(ParticleArray& particles, float dt) = 0;
};

// force += direction * strength * dt.
class Force : public Operator {
public:
    Force(const Vec3& direction, float strength) : direction(direction), strength(strength) {}
    void apply(ParticleArray& particles, float dt) override;

    Vec3 direction;
    float strength;
};

// velocity += force * inverseMass * dt.
class ForceToVelocity : public Operator {
public:
    void apply(ParticleArray& particles, float dt) override;
};

// Bounces particles that are below the plane normal . p + offset = 0. The new speed is
// the old one times bounce * dt, and the particle is put 0.01 above the plane.
class ReflectionPlane : public Operator {
public:
    // From a direction (normalised into `normal`) and a point on the plane.
    ReflectionPlane(const Vec3& direction, const Vec3& point, float bounce);
    void apply(ParticleArray& particles, float dt) override;

    Vec3 normal;
    float offset;
    float bounce;
};

// Pushes particles out of a sphere by the squared-distance penetration times bounce * dt
// and damps the normal component of their velocity (no mirroring).
class ReflectionSphere : public Operator {
public:
    ReflectionSphere(const Vec3& centre, float radius, float bounce)
        : centre(centre), radius(radius), bounce(bounce) {}
    void apply(ParticleArray& particles, float dt) override;

    Vec3 centre;
    float radius;
    float bounce;
};

class ParticleSimulation {
public:
    static constexpr float shortestStep = 1.0f / 90.0f;
    static constexpr float longestStep = 1.0f / 30.0f;

    // |beat - lastBeat| clamped to [1/90, 1/30]: a repeated beat still moves, a jump
    // backwards steps forwards, a long gap steps at most 1/30.
    static float stepLength(float beat, float lastBeat);

    // Takes ownership, destroying the emitter held before.
    void setEmitter(std::unique_ptr<Emitter> newEmitter) { emitter = std::move(newEmitter); }
    // Appends; operators run in insertion order.
    void addOperator(std::unique_ptr<Operator> op) { operators.push_back(std::move(op)); }

    // Rebuilds the population of `count` particles from the emitter. False (nothing
    // changed) when count is negative or no emitter is set.
    bool populate(int32_t count);
    // One step: the operators, then the emitter's update; returns the step length.
    float advance(float beat);
    // Six floats per particle (the vertex form), particles in order.
    void writeVertices(float* out) const;

    ParticleArray particles;
    std::vector<std::unique_ptr<Operator>> operators;
    std::unique_ptr<Emitter> emitter;
    float lastBeat = 0;
};
