#include "effects/SpringSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct ConstantForce : SpringForceFunc {
    explicit ConstantForce(Vec3 value) : value(value) {}
    Vec3 force(const Vec3&) override { return value; }
    Vec3 value;
};

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Ref<SpringSystem> fallingMass()
{
    Ref<SpringSystem> system(new SpringSystem);
    system->setForceFunc(std::make_unique<ConstantForce>(Vec3{0, -1, 0}));
    system->addMass({0, 0, 0}, false);
    return system;
}

} // namespace

TEST(SpringSystem, StepLengthFromTheTimeGap)
{
    // One step from rest under an acceleration of -1 falls h^2.
    struct Case {
        float from, to;
        float expectedStep; // 0: no step at all
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f / 15.0f},     // a whole beat is one step of 1/15
        {2.0f, 2.005f, 1.0f / 60.0f},   // a short gap is lengthened to 1/60
        {2.0f, 2.04f, 0.04f},           // in range: as it comes
        {3.0f, 2.5f, 1.0f / 15.0f},     // backwards steps forwards
        {2.0f, 2.0005f, 0.0f},          // below 0.001: nothing happens
        {2.0f, 2.0f, 0.0f},             // repeated time
    };
    for (const Case& c : cases) {
        Ref<SpringSystem> system = fallingMass();
        system->lastTime = c.from;
        system->advance(c.to);
        EXPECT_EQ(system->lastTime, c.to);
        float h = c.expectedStep;
        expectVec(system->masses[0].position, {0, -h * h, 0});
        if (h > 0) {
            EXPECT_NEAR(system->timeStep, h, 1e-6f) << c.from << " -> " << c.to;
        }
    }
}

TEST(SpringSystem, VerletKeepsVelocityWithoutDamping)
{
    Ref<SpringSystem> system = fallingMass();
    const float h = 1.0f / 15.0f;
    system->advance(1.0f);
    system->advance(2.0f);
    system->advance(3.0f);
    // Positions -h^2, -3h^2, -6h^2: the velocity grows by h^2 per step.
    expectVec(system->masses[0].position, {0, -6 * h * h, 0});
    expectVec(system->masses[0].previousPosition, {0, -3 * h * h, 0});
    expectVec(system->masses[0].origin, {0, 0, 0});
}

TEST(SpringSystem, WithoutForceFunctionMassesCoast)
{
    Ref<SpringSystem> system(new SpringSystem);
    int coasting = system->addMass({1, 0, 0}, false);
    system->masses[coasting].previousPosition = {0.9f, 0, 0}; // moving +0.1 per step
    int pushed = system->addMass({0, 0, 0}, false);
    system->masses[pushed].force = {0, 0, 225}; // kept from before: 225 * (1/15)^2 = 1
    system->advance(1.0f);
    expectVec(system->masses[coasting].position, {1.1f, 0, 0});
    expectVec(system->masses[pushed].position, {0, 0, 1}, 1e-5f);
    expectVec(system->masses[pushed].force, {0, 0, 225});
}

TEST(SpringSystem, PinnedMassesStayAndMovedMassesGainNoVelocity)
{
    Ref<SpringSystem> system = fallingMass();
    int pinned = system->addMass({5, 5, 5}, true);
    system->advance(1.0f);
    expectVec(system->masses[pinned].position, {5, 5, 5});

    system->setMassPosition(0, {2, 0, 0});
    system->advance(2.0f);
    const float h = 1.0f / 15.0f;
    expectVec(system->masses[0].position, {2, -h * h, 0});

    system->setMassPosition(7, {1, 1, 1}); // not a mass: ignored
    EXPECT_EQ(system->masses.size(), 2u);
}

TEST(SpringSystem, AddSpringChecksBothIndices)
{
    Ref<SpringSystem> system(new SpringSystem);
    system->addMass({0, 0, 0}, false);
    system->addMass({1, 0, 0}, false);
    EXPECT_EQ(system->addSpring(0, 1, 1.0f), 0);
    EXPECT_EQ(system->addSpring(1, 0, 1.0f), 1);
    EXPECT_EQ(system->addSpring(0, 2, 1.0f), -1); // equal to the mass count
    EXPECT_EQ(system->addSpring(-1, 1, 1.0f), -1);
    EXPECT_EQ(system->addSpring(2, 0, 1.0f), -1);
    EXPECT_EQ(system->springs.size(), 2u);
}

TEST(SpringSystem, DefaultConstraintMovesEachEndHalfTheError)
{
    struct Case {
        Vec3 a, b;
        bool pinnedA;
        float rest;
        Vec3 expectedA, expectedB;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, false, 2.0f, {0, 0, 0}, {2, 0, 0}},      // at rest length: nothing moves
        {{0, 0, 0}, {3, 0, 0}, false, 1.0f, {1, 0, 0}, {2, 0, 0}},      // stretched: both pulled in
        {{0, 1, 0}, {0, 1.5f, 0}, false, 1.5f, {0, 0.5f, 0}, {0, 2, 0}}, // compressed by 1: pushed apart
        {{0, 0, 0}, {3, 0, 0}, true, 1.0f, {0, 0, 0}, {2, 0, 0}},       // pinned end undone, free end keeps its half
        {{1, 1, 1}, {1, 1, 1}, false, 1.0f, {1, 1, 1}, {1, 1, 1}},      // coincident: no direction, left alone
    };
    for (const Case& c : cases) {
        Ref<SpringSystem> system(new SpringSystem);
        system->setConstraintFunc(std::make_unique<DefaultSpringConstraintFunc>());
        system->addMass(c.a, c.pinnedA);
        system->addMass(c.b, false);
        system->addSpring(0, 1, c.rest);
        system->satisfyConstraints();
        expectVec(system->masses[0].position, c.expectedA);
        expectVec(system->masses[1].position, c.expectedB);
    }
}

TEST(SpringSystem, OneRelaxationPassPerStepInSpringOrder)
{
    // A chain 0-1-2 stretched to 0, 2, 4 with rest 1: the first spring moves 0 and 1,
    // the second then works from the corrected position of 1.
    Ref<SpringSystem> system(new SpringSystem);
    system->setConstraintFunc(std::make_unique<DefaultSpringConstraintFunc>());
    for (float x : {0.0f, 2.0f, 4.0f})
        system->addMass({x, 0, 0}, false);
    system->addSpring(0, 1, 1.0f);
    system->addSpring(1, 2, 1.0f);
    system->advance(1.0f);
    expectVec(system->masses[0].position, {0.5f, 0, 0});
    expectVec(system->masses[1].position, {2.25f, 0, 0}); // 1.5, then +0.75 from the second spring
    expectVec(system->masses[2].position, {3.25f, 0, 0});
}
