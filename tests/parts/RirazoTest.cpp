// Rirazo's arithmetic apart from GL: where a rose particle starts for a point of the
// outline, and how the rose's emitter goes round the outline, lets the first population
// in, moves, shrinks and replaces its particles.
#include "parts/RirazoEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

TEST(RoseSpawn, PutsAnOutlinePointOnThePaintedRiver)
{
    struct Case {
        float x, y;       // height picture pixels, y down
        Vec3 position;    // on the river
        float a, b;       // painting coordinates
    };
    const Case cases[] = {
        {320, 240, {-0.5f, 7, 30}, 0.5f, 0.5f}, // S(0.5) = 0.5; the second ramp is at its top
        {0, 480, {-8, 8, 20}, 0, 0},            // the painting's bottom left: both ramps at 0
        {640, 0, {7, 7, 40}, 1, 1},             // its top right: both ramps at 1
        {320, 336, {-0.216f, 8 - 0.25925926f, 26}, 0.5f, 0.3f}, // inside both ramps
        {-64, 960, {-9.6f, 8, 0}, -0.1f, -1},  // beyond the picture the ramps stay clamped
    };
    for (const Case& c : cases) {
        const RoseSpawn spawn = roseSpawn(c.x, c.y);
        EXPECT_NEAR(spawn.position.x, c.position.x, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(spawn.position.y, c.position.y, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(spawn.position.z, c.position.z, 1e-5f) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(spawn.attributes.x, 1) << c.x << ", " << c.y;
        EXPECT_NEAR(spawn.attributes.y, c.a, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(spawn.attributes.z, c.b, 1e-6f) << c.x << ", " << c.y;
    }
}

const ImageComponentFinder::Contour threePoints = {{320, 240}, {0, 480}, {640, 0}};

TEST(RoseEmitter, EmitsRoundTheOutlineCarryingThePaintingCoordinates)
{
    RoseEmitter emitter(threePoints);
    emitter.sizeBase = 1;
    for (int i = 0; i < 7; ++i) {
        Particle p;
        emitter.emit(p);
        const RoseSpawn expected = roseSpawn(threePoints[size_t(i % 3)].x, threePoints[size_t(i % 3)].y);
        EXPECT_EQ(p.position.x, expected.position.x) << i;
        EXPECT_EQ(p.position.y, expected.position.y) << i;
        EXPECT_EQ(p.position.z, expected.position.z) << i;
        EXPECT_EQ(p.size, 1) << i;
        EXPECT_EQ(p.life, expected.attributes.y) << i;
        EXPECT_EQ(p.inverseMass, expected.attributes.z) << i;
        EXPECT_EQ(p.velocity.x, 0) << i;
        EXPECT_EQ(p.velocity.z, 0) << i;
        EXPECT_GE(p.velocity.y, 0.15f) << i;
        EXPECT_LT(p.velocity.y, 0.35f) << i;
        // size 1 lost over the drawn 8 to 12 beats
        EXPECT_GE(p.lifeDecay, 1.0f / 12) << i;
        EXPECT_LE(p.lifeDecay, 1.0f / 8) << i;
    }
    EXPECT_EQ(emitter.cursor, 1);
}

TEST(RoseEmitter, AnEmptyOutlineEmitsTheBaseStateOnly)
{
    RoseEmitter emitter({});
    Particle p;
    p.position = {5, 5, 5};
    emitter.emit(p);
    EXPECT_EQ(p.position.y, 0);
    EXPECT_EQ(emitter.cursor, 0);
}

// A rose over the three points with `count` particles, populated as the scene does it.
std::unique_ptr<ParticleSimulation> rose(int32_t count)
{
    auto simulation = std::make_unique<ParticleSimulation>();
    simulation->setEmitter(std::make_unique<RoseEmitter>(threePoints));
    EXPECT_TRUE(simulation->populate(count));
    return simulation;
}

TEST(RoseEmitter, TheFirstPopulationComesInAtMost64AStep)
{
    std::unique_ptr<ParticleSimulation> simulation = rose(150);
    for (const Particle& p : simulation->particles)
        EXPECT_EQ(p.size, 0) << "the first population is invisible";
    int32_t previouslyShown = 0;
    for (int32_t step = 1; step <= 3; ++step) {
        simulation->advance(224 + float(step) / 30);
        int32_t shown = 0;
        for (const Particle& p : simulation->particles)
            shown += p.size > 0;
        EXPECT_EQ(shown, std::min(150, 64 * step)) << step;
        EXPECT_GE(shown, previouslyShown);
        previouslyShown = shown;
    }
}

TEST(RoseEmitter, ParticlesRiseDriftAndShrinkUntilTheyComeBackOnTheOutline)
{
    std::unique_ptr<ParticleSimulation> simulation = rose(3);
    simulation->advance(224); // all three come in: size 1 on their outline points
    const Particle before = simulation->particles[0];
    ASSERT_EQ(before.size, 1);
    const float dt = simulation->advance(224 + 1.0f / 30);
    const Particle& after = simulation->particles[0];
    EXPECT_FLOAT_EQ(after.position.y, before.position.y + before.velocity.y * dt);
    EXPECT_FLOAT_EQ(after.size, 1 - before.lifeDecay * dt);
    EXPECT_NE(after.velocity.x, 0) << "the drift";
    EXPECT_LT(std::abs(after.velocity.x), 0.008f * dt + 1e-9f);
    EXPECT_LT(std::abs(after.velocity.z), 0.008f * dt + 1e-9f);

    // Twelve beats at the longest step are beyond any particle's duration: every one has
    // come back to the outline by then, rising again from its start.
    float beat = 224 + 1.0f / 30;
    for (int32_t step = 0; step < 12 * 30; ++step)
        simulation->advance(beat += 1.0f / 30);
    for (const Particle& p : simulation->particles) {
        EXPECT_GT(p.size, 0);
        EXPECT_LT(p.position.y, 8 + 12 * 0.35f);
    }
}

} // namespace
