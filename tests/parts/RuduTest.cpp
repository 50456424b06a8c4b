// Rudu's pieces without GL: the plates' strict window and turn, where the spray's
// particles start (the haze puffs, the side change at particle 341), and the iron
// stream's growing lifetimes and its respawn, which stops after its last beat.
#include "parts/Rudu.h"
#include "parts/RuduEffects.h"

#include "content/show/Rudu.h"
#include "tests/support/Envelopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(RosemalingController, ShowsThePlateStrictlyInsideItsWindowTurnedAndScaled)
{
    // Scale keys from beat 10 to 14: shown strictly between 10 and 14 + 16.
    ChannelArray channels;
    // Heading climbs 4 over 20 beats, 0.2 a beat, while bank holds at 1. Both envelopes run on to
    // beat 30, so the turn still changes after the scale has reached its last key at 14.
    channels[Channel::Heading] = linearEnvelope(10, 0, 30, 4);
    channels[Channel::Bank] = linearEnvelope(10, 1, 30, 1);
    channels[Channel::ScaleX] = linearEnvelope(10, 0, 14, 1);
    channels[Channel::ScaleY] = linearEnvelope(10, 0, 14, 2);
    channels[Channel::ScaleZ] = linearEnvelope(10, 0, 14, 3);
    RosemalingController controller(channels);
    Node plate(NodeKind::Drawable);
    plate.transform.position = {1, 2, 3};

    struct Case {
        float beat;
        int32_t enabled;
    };
    // The neighbouring floats just inside 10 and 30 pin both ends as exclusive: a comparison
    // changed to include an end fails at 10 or 30, and a window narrowed by even a small margin
    // fails at the neighbours.
    for (const Case& c : {Case{9, 0}, Case{10, 0}, Case{std::nextafter(10.0f, 11.0f), 1}, Case{20, 1},
                          Case{std::nextafter(30.0f, 0.0f), 1}, Case{30, 0}, Case{31, 0}}) {
        controller.apply(plate, c.beat);
        EXPECT_EQ(plate.enabled, c.enabled) << c.beat;
    }
    // Two beats in, heading is 2 * 0.2 = 0.4 and reaches rotation.x negated, as bank reaches
    // rotation.z. The scales are halfway from 0 to 1, 2 and 3.
    controller.apply(plate, 12);
    EXPECT_FLOAT_EQ(plate.transform.rotation.x, -0.4f);
    EXPECT_FLOAT_EQ(plate.transform.rotation.y, 0); // no pitch channel
    EXPECT_FLOAT_EQ(plate.transform.rotation.z, -1);
    EXPECT_FLOAT_EQ(plate.transform.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(plate.transform.scale.y, 1);
    EXPECT_FLOAT_EQ(plate.transform.scale.z, 1.5f);
    EXPECT_EQ(plate.transform.position.x, 1) << "the scene places the plate";
    EXPECT_EQ(plate.transform.position.z, 3);
}

TEST(RosemalingController, APlateWithoutScaleKeysIsNeverShown)
{
    // An empty channel array has no scale keys to take a window from, so apply has to switch the
    // plate off at every beat tried, including one before zero.
    RosemalingController controller{ChannelArray{}};
    Node plate(NodeKind::Drawable);
    for (float beat : {-1.0f, 0.0f, 150.0f}) {
        controller.apply(plate, beat);
        EXPECT_EQ(plate.enabled, 0) << beat;
    }
}

TEST(WaterEmitter, TwentyHazePuffsHighOverTheFallThenSprayOnTheRightThenFromParticle341OnTheLeft)
{
    ParticleSimulation spray;
    spray.setEmitter(std::make_unique<WaterEmitter>());
    // 682 is twice 341, so indices 0 to 340 start on the right and 341 to 681 on the left, an
    // equal share each. The loop below relies on particles lying in the order they were emitted.
    ASSERT_TRUE(spray.populate(682));
    for (size_t i = 0; i < spray.particles.size(); ++i) {
        const Particle& p = spray.particles[i];
        // The spawn point, kept in the force field, is in the spray's band either way.
        EXPECT_GE(p.force.y, 0.5f) << i;
        EXPECT_LT(p.force.y, 2.5f) << i;
        EXPECT_GE(p.force.z, -15) << i;
        EXPECT_LT(p.force.z, 15) << i;
        const bool left = i >= 341;
        EXPECT_EQ(p.force.x < 0, left) << i;
        EXPECT_GE(std::fabs(p.force.x), 1) << i;
        EXPECT_LT(std::fabs(p.force.x), 6) << i;
        EXPECT_EQ(p.velocity.x, 0) << i;
        EXPECT_LE(std::fabs(p.velocity.z), 0.5f) << i;
        // The haze puffs carry a real position. The other particles stay at the origin and hold
        // their start in the force field alone.
        if (i < 20) {
            EXPECT_EQ(p.size, 7) << i;
            EXPECT_GE(p.position.y, 10) << i;
            EXPECT_LT(p.position.y, 18) << i;
            EXPECT_GE(p.position.z, 19.75f) << i;
            EXPECT_LT(p.position.z, 20.25f) << i;
        } else {
            EXPECT_EQ(p.position.x, 0) << i;
            EXPECT_EQ(p.position.y, 0) << i;
            EXPECT_EQ(p.position.z, 0) << i;
            EXPECT_GE(p.size, 0.4f) << i;
            EXPECT_LE(p.size, 1.6f) << i;
        }
    }
    // The emitter leaves the particles to the program.
    const Particle before = spray.particles[100];
    // A whole beat passes, yet position and size must stay as emitted.
    spray.advance(1);
    EXPECT_EQ(spray.particles[100].position.x, before.position.x);
    EXPECT_EQ(spray.particles[100].size, before.size);
}

// A FossEmitter's stream over `particles`, stepped `steps` times by 1/30 beat.
struct IronStream {
    // The population is emitted at beat 0, before any step. The check is an EXPECT because gtest's
    // fatal ASSERT macros cannot be used in a constructor.
    explicit IronStream(int32_t particles)
    {
        stream.setEmitter(std::make_unique<FossEmitter>());
        EXPECT_TRUE(stream.populate(particles));
    }
    // The cast holds because the constructor installs a FossEmitter.
    FossEmitter& emitter() { return static_cast<FossEmitter&>(*stream.emitter); }
    void run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            // The beat carries over between calls, so successive runs continue one stream.
            beat += 1.0f / 30;
            stream.advance(beat);
        }
    }
    ParticleSimulation stream;
    float beat = 0;
};

TEST(FossEmitter, LifetimesGrowOverTheFirstFourBeatsToEightGiveOrTakeFour)
{
    IronStream iron(16);
    struct Case {
        int moreSteps; // of 1/30 beat
        float base, spread;
    };
    // The steps add up on one stream: 60 make 2 beats, half of the four-beat growth, giving 4 and
    // 2; 120 make 4 beats, giving 8 and 4; at 300, beat 10, the values no longer grow. The
    // tolerance absorbs the rounding of the summed thirtieths.
    for (const Case& c : {Case{60, 4, 2}, Case{60, 8, 4}, Case{180, 8, 4}}) {
        iron.run(c.moreSteps);
        EXPECT_NEAR(iron.emitter().durationBase, c.base, 1e-3f) << iron.emitter().elapsed;
        EXPECT_NEAR(iron.emitter().durationSpread, c.spread, 1e-3f) << iron.emitter().elapsed;
    }
    // A piece emitted now lives 8 to 12 beats.
    Particle fresh;
    iron.emitter().emit(fresh);
    // Life divided by its loss per beat is the lifetime in beats, here from the base 8 up to base
    // plus spread, 8 + 4 = 12.
    EXPECT_GE(fresh.life / fresh.lifeDecay, 8 - 1e-3f);
    EXPECT_LE(fresh.life / fresh.lifeDecay, 12 + 1e-3f);
    EXPECT_EQ(fresh.velocity.y, 1);
    EXPECT_EQ(fresh.velocity.z, -1);
    EXPECT_GE(fresh.position.y, 11);
    EXPECT_LT(fresh.position.y, 13);
}

TEST(FossEmitter, DeadPiecesComeBackOnlyWhileTheStreamRespawns)
{
    for (bool respawn : {true, false}) {
        IronStream iron(64);
        // The flag has to be set before the first step, since that step is where the pieces die
        // and are replaced or left dead.
        iron.emitter().respawn = respawn;
        // The first step kills the pieces born with no lifetime at all.
        iron.run(1);
        int32_t alive = 0;
        // A dead piece is one whose life has gone below zero; exactly zero still counts as alive.
        for (const Particle& p : iron.stream.particles)
            alive += p.life >= 0;
        EXPECT_EQ(alive, respawn ? 64 : 0) << respawn;
    }
}

TEST(FossParticleSystem, RespawnsUpToItsLastBeatInclusive)
{
    EXPECT_TRUE(FossParticleSystem::respawnsAt(150));
    // 189.5 is exact in a float, so this tests the inclusive end itself.
    EXPECT_TRUE(FossParticleSystem::respawnsAt(189.5f));
    EXPECT_FALSE(FossParticleSystem::respawnsAt(189.51f));
    EXPECT_FALSE(FossParticleSystem::respawnsAt(191));
}

} // namespace
