// Viroduverer's pieces without GL: the harvester's and the fiddlers' uniforms over the
// beats, the fiddlers sinking and vanishing, how far the exhaust pipes reach out (and
// when they hide), the pipe's folded start and the snake's tapered ends, and where the
// harvester's emitters start their particles and how many come back a step.
#include "parts/Viroduverer.h"
#include "parts/ViroduvererEffects.h"

#include "content/show/Viroduverer.h"

#include "effects/Perlin.h"
#include "effects/VectorMath.h"
#include "tests/support/Envelopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using viroduverer::exhaustBeat;
using viroduverer::fiddlerSinkBeat;

// The noise tables are shared by the suite: filled once before its first test and released after
// its last.
struct ViroduvererTest : ::testing::Test {
    static void SetUpTestSuite() { Perlin::instance().init(); }
    static void TearDownTestSuite() { Perlin::destroyInstance(); }
};

// The second component is the reciprocal of the first, as in 16 and 0.0625 or 9 and 1 / 9. The
// third is a switch that is on from 289 and off again at 301 exactly. Between those beats the
// first component falls from 16 to 1 at 291 and is back at 16 by 300.9, so switching off at 301
// changes only the third.
TEST_F(ViroduvererTest, TheHarvesterGridSplitsBetween289And301)
{
    const Viroduverer scene;
    struct Case {
        float beat;
        Vec3 grid;
    };
    for (const Case& c : {Case{280, {16, 0.0625f, 0}}, Case{288.5f, {16, 0.0625f, 0}}, Case{289, {16, 0.0625f, 1}},
                          Case{289.5f, {9, 1.0f / 9, 1}}, Case{291, {1, 1, 1}}, Case{293, {9, 1.0f / 9, 1}},
                          Case{300.9f, {16, 0.0625f, 1}}, Case{301, {16, 0.0625f, 0}}, Case{340, {16, 0.0625f, 0}}}) {
        const Vec3 grid = scene.gridParams(c.beat);
        EXPECT_FLOAT_EQ(grid.x, c.grid.x) << c.beat;
        EXPECT_FLOAT_EQ(grid.y, c.grid.y) << c.beat;
        EXPECT_FLOAT_EQ(grid.z, c.grid.z) << c.beat;
    }
}

// Up to the sink beat the time follows the beat and the morph rests at 0.15. After it the time
// stays at the sink beat and the morph gains 1 every 7 beats: 3.5 beats on it is 0.15 + 0.5 =
// 0.65, and 37 beats on it is 0.15 + 37 / 7 = 5.4357, so it has no upper limit at 1.
TEST_F(ViroduvererTest, TheFiddlersAnimationFreezesAndTheirMorphGrowsFromTheSinkBeat)
{
    struct Case {
        float beat, time, morph;
    };
    const float sink = fiddlerSinkBeat;
    for (const Case& c : {Case{viroduvererRange.start, viroduvererRange.start, 0.15f}, Case{sink - 0.1f, sink - 0.1f, 0.15f},
                          Case{sink, sink, 0.15f}, Case{sink + 3.5f, sink, 0.65f}, Case{sink + 7, sink, 1.15f},
                          Case{sink + 37, sink, 5.4357143f}}) {
        EXPECT_FLOAT_EQ(Viroduverer::fiddlerTime(c.beat), c.time) << c.beat;
        EXPECT_NEAR(Viroduverer::fiddlerMorph(c.beat), c.morph, 1e-5f) << c.beat;
    }
}

// The height falls 2 units a beat from the 1.5 given to the controller: one beat after the sink
// beat it is 1.5 - 2 = -0.5, and at seven beats 1.5 - 14 = -12.5, where the node is switched off.
// The height goes on falling while the node is off.
TEST_F(ViroduvererTest, AFiddlerSinksFromTheSinkBeatAndIsGoneSevenBeatsLater)
{
    FiddleManController sink(1.5f);
    Node fiddler(NodeKind::Drawable);
    struct Case {
        float beat;
        int32_t enabled;
        float y;
    };
    const float from = fiddlerSinkBeat;
    // One controller and one node go through the cases in order, so a height that built up from
    // call to call instead of following from the beat would miss the later values.
    for (const Case& c : {Case{270, 1, 1.5f}, Case{from, 1, 1.5f}, Case{from + 1, 1, -0.5f}, Case{from + 6.99f, 1, 1.5f - 13.98f},
                          Case{from + 7, 0, -12.5f}, Case{from + 27, 0, -52.5f}}) {
        sink.apply(fiddler, c.beat);
        EXPECT_EQ(fiddler.enabled, c.enabled) << c.beat;
        EXPECT_NEAR(fiddler.transform.position.y, c.y, 1e-3f) << c.beat;
    }
}

// The head moves one unit a beat and stops at 7. It slides out from the exhaust beat, starts back
// at 336 so that 340 gives 343 - 340 = 3, and reaches 0 at 343. From 352 it slides out again,
// giving 3 at 355 and 7 at 359. Beats 343 and 352 themselves still show the pipe; only what lies
// strictly between them hides it.
TEST_F(ViroduvererTest, ThePipeSlidesOutRetractsHidesAndSlidesOutAgain)
{
    struct Case {
        float beat;
        bool shown;
        float head; // how far out along the curve
    };
    for (const Case& c : {Case{exhaustBeat, true, 0}, Case{exhaustBeat + 4, true, 4}, Case{320, true, 7}, Case{336, true, 7}, Case{340, true, 3},
                          Case{343, true, 0}, Case{343.01f, false, 0}, Case{347, false, 0}, Case{351.99f, false, 0},
                          Case{352, true, 0}, Case{355, true, 3}, Case{359, true, 7}, Case{366, true, 7}}) {
        const WormGrowth growth = harvesterPipeGrowth(c.beat);
        EXPECT_EQ(growth.enabled, c.shown) << c.beat;
        // A hidden pipe is not drawn, so its head and length are left unchecked.
        if (!c.shown)
            continue;
        EXPECT_FLOAT_EQ(growth.length, 7) << c.beat;
        EXPECT_NEAR(growth.head, c.head, 1e-4f) << c.beat;
    }
}

// The curve before path time 0 folds into the pipe's mouth beside the cab, thin; further
// out it leaves the mouth and swells.
TEST_F(ViroduvererTest, ThePipeCurveStartsFoldedInItsMouth)
{
    // The two pipes mirror each other in x, so the sign of side flips the expected x while y and z
    // stay the same.
    for (float side : {1.0f, -1.0f}) {
        HarvesterPipeWorm::PipeWormFunctor pipe(side);
        pipe.phase = -12;
        for (float t : {-5.0f, -0.5f, 0.0f}) {
            float thickness = 0;
            const Vec3 p = pipe.evaluate(t, thickness);
            EXPECT_NEAR(p.x, -2.16f * side, 1e-5f) << side << " " << t;
            EXPECT_NEAR(p.y, 4.2f, 1e-5f) << t;
            EXPECT_NEAR(p.z, -3.5f, 1e-5f) << t;
            EXPECT_FLOAT_EQ(thickness, 0.25f) << t;
        }
        float thickness = 0;
        const Vec3 out = pipe.evaluate(7, thickness);
        EXPECT_NEAR(out.z, -8, 1e-5f);
        EXPECT_GT(thickness, 0.25f);
        EXPECT_GT(out.x * side, -4.4f) << "the coil stays within half a unit of the curve";
    }
}

// Thickness must be zero at both ends and one beat beyond them, and with no thickness the point
// lies on the path itself. The x channel runs from 0 at beat 300 to 20 at beat 320, so the head at
// 310 belongs at x = 10 and the tail at 302 at x = 2.
TEST_F(ViroduvererTest, ASnakeTapersToNothingAtItsHeadAndTail)
{
    ChannelArray channels;
    channels[Channel::PositionX] = linearEnvelope(300, 0, 320, 20);
    channels[Channel::PositionY] = linearEnvelope(300, 1, 320, 1);
    channels[Channel::PositionZ] = linearEnvelope(300, 5, 320, 25);
    HarvesterSnake::SnakeFunctor snake(channels);
    snake.head = 310;
    snake.tail = 302;
    for (float t : {snake.head, snake.tail, snake.head + 1, snake.tail - 1}) {
        // Starts below zero, so an evaluate that leaves the thickness unset fails.
        float thickness = -1;
        const Vec3 p = snake.evaluate(t, thickness);
        EXPECT_FLOAT_EQ(thickness, 0) << t;
        EXPECT_NEAR(p.x, channels[Channel::PositionX]->evaluate(t), 1e-4f) << "on the path itself at " << t;
    }
    float thickness = 0;
    // Beat 306 is halfway between the tail at 302 and the head at 310.
    snake.evaluate(306, thickness);
    EXPECT_GE(thickness, 1) << "full in the middle";
}

// A harvester body standing at a world position its own transform does not hold.
Ref<Node> bodyAt(const Vec3& world)
{
    // The local position is set far from the world position, so an emitter that read the wrong one
    // would miss by far more than the tolerances.
    Ref<Node> body(new Node(NodeKind::Drawable));
    body->transform.position = {100, 100, 100};
    body->transform.worldPosition = world;
    return body;
}

// Each emitter takes its offsets in turn, one per particle, and starts over after the last. Only x
// may scatter, by the case's xJitter; y and z must match the offset.
TEST_F(ViroduvererTest, EmittersStartParticlesAtTheirOffsetsFromTheBodysWorldPosition)
{
    const Vec3 world{10, 2, 30};
    struct Case {
        const char* name;
        std::unique_ptr<HarvesterEmitter> emitter;
        std::vector<Vec3> offsets;
        float xJitter;
    };
    Case cases[] = {
        {"smoke", std::make_unique<HarvesterSmokeEmitter>(bodyAt(world)), {{-2.2f, 4.2f, -3.5f}, {2.2f, 4.2f, -3.5f}}, 0},
        {"debris",
         std::make_unique<HarvesterDebrisEmitter>(bodyAt(world)),
         {{-1.75f, -1.05f, -6.75f}, {1.75f, -1.05f, -6.75f}, {-1.75f, -1.05f, -2.95f}, {1.75f, -1.05f, -2.95f}},
         0.5f},
        {"dark smoke",
         std::make_unique<HarvesterDarkSmokeEmitter>(bodyAt(world)),
         {{-1, -1.1f, 2.7f}, {1, -1.1f, 2.7f}, {-1, -1.1f, 5}, {1, -1.1f, 5}},
         0.5f},
        {"leaves", std::make_unique<HarvesterLeafEmitter>(bodyAt(world)), {{0, -0.3f, -8}}, 2},
    };
    for (Case& c : cases) {
        // Twice round the offsets.
        for (size_t i = 0; i < 2 * c.offsets.size(); ++i) {
            Particle p;
            c.emitter->emit(p);
            // With the four debris offsets, particles 0 and 4 both start from the first one; the
            // single leaf offset serves both of its particles.
            const Vec3 expected = world + c.offsets[i % c.offsets.size()];
            EXPECT_NEAR(p.position.x, expected.x, c.xJitter + 1e-4f) << c.name << " " << i;
            EXPECT_FLOAT_EQ(p.position.y, expected.y) << c.name << " " << i;
            EXPECT_FLOAT_EQ(p.position.z, expected.z) << c.name << " " << i;
            // One sum covers three components, since a NaN or an infinity in any of them leaves
            // the sum not finite.
            EXPECT_TRUE(std::isfinite(p.velocity.x + p.velocity.y + p.velocity.z)) << c.name;
        }
    }
}

// The population made before the first step cannot live (it is made with no duration),
// so the first step brings every smoke particle back, but only two leaves.
TEST_F(ViroduvererTest, TheFirstStepRenewsAllTheSmokeButOnlyTwoLeaves)
{
    struct Case {
        const char* name;
        std::unique_ptr<Emitter> emitter;
        size_t renewed;
    };
    // Both cases make the same 64 particles, so the difference in the result comes from the
    // emitters: smoke renews all 64 in one step, leaves 2.
    Case cases[] = {{"smoke", std::make_unique<HarvesterSmokeEmitter>(bodyAt({0, 0, 0})), 64},
                    {"leaves", std::make_unique<HarvesterLeafEmitter>(bodyAt({0, 0, 0})), 2}};
    for (Case& c : cases) {
        ParticleSimulation simulation;
        // The simulation takes the emitter over and leaves the case's pointer empty, so a case can
        // run only once. The emitter goes in before populate, which makes the first particles.
        simulation.setEmitter(std::move(c.emitter));
        ASSERT_TRUE(simulation.populate(64));
        simulation.advance(1.0f / 60);
        size_t alive = 0;
        // Life above zero is not enough: a particle whose decay is infinite or NaN does not count
        // as renewed.
        for (const Particle& p : simulation.particles)
            alive += p.life > 0 && std::isfinite(p.lifeDecay);
        EXPECT_EQ(alive, c.renewed) << c.name;
    }
}

} // namespace
