/*
 * Checks particle behaviour at three levels: a whole simulation advancing through beats, single
 * operators applied to a hand-built array, and the shared step that moves, ages and re-emits. The
 * two test doubles write into one log owned by the test, so the order of calls can be read back as
 * a list of names. Emission draws from a random state shared by emitters, so the test that depends
 * on drawn values seeds that state first. Expected results are worked out by hand from small
 * inputs, which makes a changed formula show up as a changed number.
 */
#include "effects/Particles.h"
#include "effects/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Emits particles numbered in their size, records every update and moves nothing.
struct RecordingEmitter : Emitter {
    // Calls initParticle first and then overwrites the drawn size with the running count, so a
    // particle's size tells when it was emitted: 0 for the first, 1 for the next.
    Particle& emit(Particle& p) override
    {
        initParticle(p);
        p.size = static_cast<float>(emitted++);
        return p;
    }
    // Writes through log without a null check, so log must be set before a simulation holding this
    // emitter advances. Tests that only populate or call stepParticles leave it null.
    void update(ParticleArray& particles, float dt) override
    {
        steps.push_back(dt);
        log->push_back("emitter");
        seenCount = particles.size();
    }
    int emitted = 0;
    std::vector<float> steps;
    std::vector<std::string>* log = nullptr;
    size_t seenCount = 0;
};

// Stands in for a real operator: it leaves the particles alone and adds its name to the shared
// log, which it does not own and which must outlive it.
struct NamedOperator : Operator {
    NamedOperator(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void apply(ParticleArray&, float) override { log->push_back(name); }
    std::string name;
    std::vector<std::string>* log;
};

// Builds a particle with unit mass, so that force and acceleration are equal in the operator
// tests. Size and life keep their defaults, which the vertex test expects to be 0.
Particle at(Vec3 position, Vec3 velocity = {})
{
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.inverseMass = 1;
    return p;
}

} // namespace

TEST(ParticleSimulation, StepIsClampedDistanceBetweenBeats)
{
    struct Case {
        const char* what;
        float lastBeat, beat, expected;
    };
    // The step is the absolute beat gap held between 1/90 and 1/30. From 5 to 4.98 the gap of 0.02
    // lies inside that range and passes through, while from 0 to 12 it is cut to 1/30. A repeated
    // beat gives 1/90 rather than 0.
    const Case cases[] = {
        {"equal beat still advances", 4.0f, 4.0f, 1.0f / 90.0f},
        {"a whole beat is one longest step", 4.0f, 5.0f, 1.0f / 30.0f},
        {"backwards steps forwards", 5.0f, 4.0f, 1.0f / 30.0f},
        {"a short step backwards keeps its length", 5.0f, 4.98f, 0.02f},
        {"in range", 4.0f, 4.02f, 0.02f},
        {"first step after construction", 0.0f, 12.0f, 1.0f / 30.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParticleSimulation::stepLength(c.beat, c.lastBeat), c.expected, 1e-6f) << c.what;
}

TEST(ParticleSimulation, AdvanceRunsOperatorsInOrderThenTheEmitter)
{
    std::vector<std::string> log;
    ParticleSimulation simulation;
    auto emitter = std::make_unique<RecordingEmitter>();
    // Ownership moves into the simulation below, so this plain pointer is kept to read the
    // recordings. It stays valid as long as the simulation keeps this emitter.
    RecordingEmitter* recorder = emitter.get();
    recorder->log = &log;
    simulation.setEmitter(std::move(emitter));
    simulation.addOperator(std::make_unique<NamedOperator>("first", &log));
    simulation.addOperator(std::make_unique<NamedOperator>("second", &log));
    ASSERT_TRUE(simulation.populate(3));

    // The gap of 2 beats is cut to the longest step, yet lastBeat takes the requested beat and not
    // the sum of steps. That is why the second call with 2.0 sees no gap and returns the shortest
    // step.
    EXPECT_NEAR(simulation.advance(2.0f), 1.0f / 30.0f, 1e-7f);
    EXPECT_EQ(simulation.lastBeat, 2.0f);
    EXPECT_NEAR(simulation.advance(2.0f), 1.0f / 90.0f, 1e-7f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "emitter", "first", "second", "emitter"}));
    EXPECT_EQ(recorder->steps.size(), 2u);
    EXPECT_EQ(recorder->seenCount, 3u);
}

TEST(ParticleSimulation, PopulateFromTheEmitter)
{
    ParticleSimulation simulation;
    EXPECT_FALSE(simulation.populate(4)); // no emitter yet
    simulation.setEmitter(std::make_unique<RecordingEmitter>());
    ASSERT_TRUE(simulation.populate(4));
    ASSERT_EQ(simulation.particles.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(simulation.particles[i].size, static_cast<float>(i));

    // A negative count is refused and leaves the four particles in place, whereas zero is a valid
    // request that empties the array.
    EXPECT_FALSE(simulation.populate(-1));
    EXPECT_EQ(simulation.particles.size(), 4u); // unchanged
    EXPECT_TRUE(simulation.populate(0));
    EXPECT_TRUE(simulation.particles.empty());
}

TEST(ParticleSimulation, VertexFormIsSixFloatsPerParticle)
{
    ParticleSimulation simulation;
    simulation.particles = {at({1, 2, 3}), at({4, 5, 6})};
    simulation.particles[0].size = 7;
    simulation.particles[0].life = 8;
    simulation.particles[0].inverseMass = 9;
    simulation.particles[1].velocity = {99, 99, 99}; // not part of the stream
    // One float more than two particles need: the last -1 must survive, which shows that
    // writeVertices stops after 12 floats. Each particle is written as position, size, life and
    // inverse mass.
    std::vector<float> stream(2 * particleVertexFloats + 1, -1.0f);
    simulation.writeVertices(stream.data());
    EXPECT_EQ(stream, (std::vector<float>{1, 2, 3, 7, 8, 9, 4, 5, 6, 0, 0, 1, -1}));
    EXPECT_EQ(particleVertexStride, static_cast<int32_t>(particleVertexFloats * sizeof(float)));
}

TEST(Emitter, InitParticleDrawsLifeMassSizeAndDurationInThatOrder)
{
    RecordingEmitter emitter;
    emitter.lifeBase = 2, emitter.lifeSpread = 0.5f;
    emitter.massBase = 3, emitter.massSpread = 0.25f;
    emitter.sizeBase = 5, emitter.sizeSpread = 4;
    emitter.durationBase = 6, emitter.durationSpread = 2;

    // Seeds the shared state and a local copy alike, so the test can make the same draws itself
    // and compare the results.
    Emitter::sharedRandomState = 1;
    uint32_t state = 1;
    // Declarators in one declaration are initialised from left to right, so r1 to r4 are the first
    // to fourth draws. As arguments of a single call their order would not be fixed.
    float r1 = randomSigned(state), r2 = randomSigned(state), r3 = randomSigned(state), r4 = randomSigned(state);

    Particle p = at({1, 1, 1}, {2, 2, 2});
    p.force = {3, 3, 3};
    emitter.initParticle(p);
    expectVec(p.position, {0, 0, 0});
    expectVec(p.velocity, {0, 0, 0});
    expectVec(p.force, {0, 0, 0});
    // Life and duration use the absolute value of their draw, so the spread can only lengthen
    // them: life is never below 2 here. Mass and size keep the sign and may fall below their base.
    float life = std::fabs(r1 * 0.5f) + 2;
    EXPECT_FLOAT_EQ(p.life, life);
    EXPECT_FLOAT_EQ(p.inverseMass, 1 / (r2 * 0.25f + 3));
    EXPECT_FLOAT_EQ(p.size, r3 * 4 + 5);
    // Decay is life divided by duration, so a particle losing lifeDecay per beat reaches zero
    // after exactly its drawn duration.
    EXPECT_FLOAT_EQ(p.lifeDecay, life / (std::fabs(r4 * 2) + 6));
    // Equal states prove that initParticle made four draws and no more. An extra draw would shift
    // the values of every later emission.
    EXPECT_EQ(Emitter::sharedRandomState, state);
}

TEST(ParticleOperators, ForceThenForceToVelocityAccelerates)
{
    ParticleArray particles = {at({0, 0, 0}), at({0, 0, 0})};
    particles[1].inverseMass = 0.5f;
    Force gravity({0, -1, 0}, 2.0f);
    ForceToVelocity integrate;
    // The step length enters twice: the force gains 2 * 0.25 = 0.5 downwards, then the velocity
    // gains 0.5 * 0.25 = 0.125 times the inverse mass. With inverse mass 0.5 that halves to
    // 0.0625.
    gravity.apply(particles, 0.25f);
    integrate.apply(particles, 0.25f);
    expectVec(particles[0].force, {0, -0.5f, 0});
    expectVec(particles[0].velocity, {0, -0.125f, 0});
    expectVec(particles[1].velocity, {0, -0.0625f, 0}); // heavier, slower
    // Forces accumulate until an emitter clears them.
    gravity.apply(particles, 0.25f);
    expectVec(particles[0].force, {0, -1.0f, 0});
}

TEST(ParticleOperators, ReflectionPlane)
{
    // The plane y = 1, given by an unnormalised direction and a point on it.
    ReflectionPlane plane({0, 2, 0}, {3, 1, -7}, 10.0f);
    expectVec(plane.normal, {0, 1, 0});
    // The offset is minus the dot product of the unit normal and the given point, here -1. A point
    // is below the plane when its dot product with the normal plus the offset is negative.
    EXPECT_FLOAT_EQ(plane.offset, -1.0f);

    const float dt = 1.0f / 30.0f;
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vec3 position, velocity;
        Vec3 expectedPosition, expectedVelocity;
    };
    // The lift does not depend on depth: y = 0.5 and y = -4 both end at 1.01. Outgoing speed is
    // the incoming speed times 10 * dt, so 2 becomes 2/3.
    const Case cases[] = {
        {"on the plane: untouched", {5, 1, 2}, {0, -1, 0}, {5, 1, 2}, {0, -1, 0}},
        {"above: untouched", {5, 3, 2}, {0, -1, 0}, {5, 3, 2}, {0, -1, 0}},
        // speed 2 along (1, -1, 0)/sqrt 2 mirrors to (1, 1, 0)/sqrt 2 with speed 2 * 10 * dt
        {"below: mirrored, 0.01 above", {5, 0.5f, 2}, {2 * r, -2 * r, 0}, {5, 1.01f, 2},
         {2 * 10 * dt * r, 2 * 10 * dt * r, 0}},
        {"below at rest: only lifted", {5, -4, 2}, {0, 0, 0}, {5, 1.01f, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ParticleArray particles = {at(c.position, c.velocity)};
        plane.apply(particles, dt);
        SCOPED_TRACE(c.what);
        expectVec(particles[0].position, c.expectedPosition, 1e-5f);
        expectVec(particles[0].velocity, c.expectedVelocity, 1e-5f);
    }
}

TEST(ParticleOperators, ReflectionSphere)
{
    ReflectionSphere sphere({1, 2, 3}, 2.0f, 3.0f);
    const float dt = 0.02f;
    struct Case {
        const char* what;
        Vec3 position, velocity;
        Vec3 expectedPosition, expectedVelocity;
    };
    // The push uses radius squared minus distance squared, so it fades to nothing at the surface.
    // At distance 1 it is 3 * 3 * 0.02 = 0.18, taking x from 2 to 2.18, which is still inside:
    // leaving the sphere can take several steps.
    const Case cases[] = {
        {"on the surface: untouched", {3, 2, 3}, {-1, 0, 0}, {3, 2, 3}, {-1, 0, 0}},
        {"outside: untouched", {1, 5, 3}, {0, -1, 0}, {1, 5, 3}, {0, -1, 0}},
        // distance 1 along +x: t = 4 - 1 = 3, pushed 3 * 3 * dt; the normal velocity
        // component -1 loses -1 * 3 * dt, the tangential one is kept
        {"inside: pushed out, normal speed damped", {2, 2, 3}, {-1, 0.5f, 0}, {2 + 9 * dt, 2, 3},
         {-1 + 3 * dt, 0.5f, 0}},
        {"at the centre: no direction, left alone", {1, 2, 3}, {0, 1, 0}, {1, 2, 3}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        ParticleArray particles = {at(c.position, c.velocity)};
        sphere.apply(particles, dt);
        SCOPED_TRACE(c.what);
        expectVec(particles[0].position, c.expectedPosition, 1e-5f);
        expectVec(particles[0].velocity, c.expectedVelocity, 1e-5f);
    }
}

// The shared step: each particle moves, then (as set) ages and drops its force, then takes
// the emitter's own change, which sees the moved particle; the dead are emitted anew up to
// the cap, in particle order.
TEST(ParticleStep, MovesAgesAndReemitsTheDeadUpToTheCap)
{
    struct Case {
        bool ages, clearsForce;
        int32_t cap;
        int reemitted;
    };
    // A cap of -1 means no limit, so all three dead particles return, and a cap of 2 leaves one
    // dead. In the last case nothing ages, so nothing is dead.
    for (const Case& c : {Case{true, true, -1, 3}, Case{true, true, 2, 2}, Case{false, false, 0, 0}}) {
        RecordingEmitter emitter;
        ParticleArray particles(4);
        for (size_t i = 0; i < particles.size(); ++i) {
            Particle& p = particles[i];
            p.position = {0, 0, 0};
            p.velocity = {1, 2, 3};
            p.force = {5, 5, 5};
            p.life = 1;
            p.lifeDecay = i == 0 ? 0 : 2; // all but the first die in a half-beat step when ageing
            p.size = 7;
        }
        ParticleStep step;
        step.ages = c.ages;
        step.clearsForce = c.clearsForce;
        step.reemitCap = c.cap;
        std::vector<float> seenX;
        const int32_t reemitted = stepParticles(
            emitter, particles, 0.5f, step, [&seenX](Particle& p) { seenX.push_back(p.position.x); },
            [](const Particle& p) { return p.life <= 0; });

        EXPECT_EQ(reemitted, c.reemitted);
        // All four entries are 0 + 1 * 0.5, including those of particles that die in this step, so
        // re-emission comes after the change and does not skip it.
        EXPECT_EQ(seenX, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f})) << "the change sees the moved particle";
        expectVec(particles[0].position, {0.5f, 1, 1.5f});
        EXPECT_EQ(particles[0].life, 1);
        expectVec(particles[0].force, c.clearsForce ? Vec3{} : Vec3{5, 5, 5});
        for (size_t i = 1; i < particles.size(); ++i) {
            // Particle 0 has no decay and never dies, so re-emission starts at index 1 and the
            // renewed ones are 1 to reemitted, with sizes 0, 1, 2. Others keep size 7.
            const bool renewed = int(i) <= c.reemitted;
            // A renewed particle carries its emission number in its size.
            EXPECT_EQ(particles[i].size, renewed ? float(i - 1) : 7) << "particle " << i;
            if (!renewed) {
                // With a cap of 2, particle 3 stays in the array at life 1 - 2 * 0.5 = 0, dead but
                // not removed.
                EXPECT_EQ(particles[i].life, c.ages ? 0 : 1) << "particle " << i;
            }
        }
    }
}
