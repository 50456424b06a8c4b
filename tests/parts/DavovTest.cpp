// Davov's pieces without GL: the camera's pulsing field of view, a floor quad's four
// beats, the lights' closing fade, the credit lines' places, the spiral round its tube,
// and the two emitters' streams (where particles start, how many come back a step, and
// when the streams stop).
#include "parts/Davov.h"
#include "parts/DavovEffects.h"

#include "content/show/Davov.h"
#include "effects/Perlin.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Scalar.h"
#include "tests/support/Envelopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Drives the scene's controllers, credit lines, path functors and particle emitters directly at
// chosen beats and compares what they write with worked numbers. A test calls apply, evaluate or
// update and then reads the camera, node, light or particles, with beats placed on and just beside
// the points where the behaviour changes. The spiral, the tube and the stream emitter are given
// the same straight path, so the expected centre at a beat can be worked out by hand. The noise is
// set up once for the suite and shared by its tests.
struct DavovTest : ::testing::Test {
    static void SetUpTestSuite() { Perlin::instance().init(); }
    static void TearDownTestSuite() { Perlin::destroyInstance(); }
};

TEST_F(DavovTest, TheFieldOfViewPulsesEveryFourBeatsUntilBeat496)
{
    DavovFOVController pulse;
    Camera eye;
    struct Case {
        float beat, fov;
    };
    // A period holds two rises: 400.25 gives 44.5 and 401 gives 45, then 401.5 is back at 44 and
    // 401.75 at 44.5. Beat 404 starts the next period. Beat 496, 24 periods after 400, still gives
    // the pulse's 44, while 496.25 gives 45 where a pulse would give 44.5.
    for (const Case& c : {Case{400, 44}, Case{400.25f, 44.5f}, Case{401, 45}, Case{401.5f, 44}, Case{401.75f, 44.5f},
                          Case{404, 44}, Case{404.25f, 44.5f}, Case{496, 44}, Case{496.25f, 45}, Case{500, 45},
                          Case{556, 45}}) {
        pulse.apply(eye, c.beat);
        EXPECT_NEAR(eye.fov, c.fov, 1e-5f) << c.beat;
    }
}

TEST_F(DavovTest, AFloorQuadFlipsUpAndAwayInsideItsFourBeats)
{
    DavovQuadsController quad(404);
    Node node(NodeKind::Drawable);
    struct Case {
        float beat;
        int32_t enabled;
        float scale, heading;
    };
    // The first beat opens the quad over half a turn and the last closes it over the other half:
    // 404.5 gives scale 0.5 at pi / 2, 407.5 gives 0.5 at 1.5 pi. Both ends are disabled, since
    // the scale there is 0. Only x and z scale; y stays 1.
    for (const Case& c : {Case{403.5f, 0, 0, 0}, Case{404, 0, 0, 0}, Case{404.5f, 1, 0.5f, pi / 2}, Case{405, 1, 1, pi},
                          Case{406, 1, 1, pi}, Case{407.5f, 1, 0.5f, 1.5f * pi}, Case{408, 0, 0, 2 * pi},
                          Case{409, 0, 0, 2 * pi}}) {
        quad.apply(node, c.beat);
        EXPECT_EQ(node.enabled, c.enabled) << c.beat;
        EXPECT_NEAR(node.transform.scale.x, c.scale, 1e-5f) << c.beat;
        EXPECT_FLOAT_EQ(node.transform.scale.y, 1) << c.beat;
        EXPECT_NEAR(node.transform.scale.z, c.scale, 1e-5f) << c.beat;
        EXPECT_NEAR(node.transform.rotation.x, c.heading, 1e-5f) << c.beat;
    }
    // Just before its end the quad has all but vanished, nearly a whole turn round.
    quad.apply(node, std::nextafter(408.0f, 0.0f));
    EXPECT_EQ(node.enabled, 1);
    EXPECT_LT(node.transform.scale.x, 1e-4f);
    EXPECT_NEAR(node.transform.rotation.x, 2 * pi, 1e-4f);
}

TEST_F(DavovTest, LightsKeepTheirIntensityUntil528AndAreOutAt552)
{
    DavovLightController fade(1.4f);
    PointLight lamp({1, 1, 1}, 7, 10);
    struct Case {
        float beat, intensity;
    };
    // The fade lasts 24 beats, so 540 is halfway and leaves half of 1.4. The results come from the
    // controller's own 1.4, not from what the lamp was built with.
    for (const Case& c : {Case{400, 1.4f}, Case{528, 1.4f}, Case{540, 0.7f}, Case{552, 0}, Case{559, 0}}) {
        fade.apply(lamp, c.beat);
        EXPECT_NEAR(lamp.intensity, c.intensity, 1e-6f) << c.beat;
    }
    // Going back from 559, where the lamp was out, must light it again: the intensity is worked
    // out from the beat and not from its last value, so seeking back works.
    fade.apply(lamp, 534);
    const float early = lamp.intensity;
    fade.apply(lamp, 546);
    EXPECT_GT(early, lamp.intensity);

    Node plain(NodeKind::Group);
    fade.apply(plain, 552); // not a light: nothing to fade, nothing broken
}

TEST_F(DavovTest, CreditLinesAreCentredAndEnterFourBeatsApart)
{
    Font font;
    font.glyphs.resize(Font::glyphCount);
    // One advance for every glyph makes a line's width 9 times its number of characters, so the
    // expected places need no real font.
    for (GlyphRecord& glyph : font.glyphs)
        glyph.advance = 9;
    const std::vector<CreditLine> lines = davovCreditLines(font, 320);
    ASSERT_EQ(lines.size(), 12u);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].text, davovCreditTexts[k]);
        EXPECT_FLOAT_EQ(lines[k].startBeat, davov::firstCreditBeat + 4 * float(k));
        EXPECT_FLOAT_EQ(lines[k].y0, 0);
    }
    // Integer halves: "Tindesol" is 72 wide, "af 1923" 63 (half 31), " " 9 (half 4).
    EXPECT_FLOAT_EQ(lines[0].x, 160 - 36);
    EXPECT_FLOAT_EQ(lines[1].x, 160 - 31);
    // A line holding a single space is still laid out and keeps its place in the list, so it also
    // takes up its four beats.
    EXPECT_FLOAT_EQ(lines[7].x, 160 - 4);
}

TEST_F(DavovTest, ACreditLineScrollsDownUntilItLeavesTheTexture)
{
    CreditLine first;
    first.startBeat = 505;
    const float height = 360;
    EXPECT_FALSE(first.shownAt(504.9f, height));
    EXPECT_TRUE(first.shownAt(505, height));
    EXPECT_FLOAT_EQ(first.yAt(505), 0);
    // Five beats after the start at 8 units a beat make 40. By the same rate 549.9 gives about
    // 359.2, still inside the height of 360.
    EXPECT_FLOAT_EQ(first.yAt(510), 40);
    EXPECT_TRUE(first.shownAt(549.9f, height));
    EXPECT_FALSE(first.shownAt(550, height)) << "y reaches the height at 505 + 360 / 8";
}

// A path along x: x = beat - 410, from beat 410 to 450, at height 5.
ChannelArray straightPath()
{
    ChannelArray channels;
    channels[Channel::PositionX] = linearEnvelope(410, 0, 450, 40);
    channels[Channel::PositionY] = linearEnvelope(410, 5, 450, 5);
    channels[Channel::PositionZ] = linearEnvelope(410, 0, 450, 0);
    return channels;
}

TEST_F(DavovTest, TheSpiralTurnsOnceABeatOutsideTheTube)
{
    const ChannelArray path = straightPath();
    DavovSpiralModel::EnvelopeFunctor spiral(path);
    DavovWormModel::EnvelopeFunctor tube(path);
    for (float t : {410.0f, 417.3f, 431.9f, 449.5f}) {
        float spiralThickness = 0, tubeThickness = 0;
        const Vec3 centre = tube.evaluate(t, tubeThickness);
        const Vec3 on = spiral.evaluate(t, spiralThickness);
        // The spiral's own thickness stays 1 while its distance from the path carries the tube's
        // swell, so the gap to the tube grows and shrinks with the tube.
        EXPECT_FLOAT_EQ(spiralThickness, 1);
        EXPECT_FLOAT_EQ(on.y, centre.y);
        // Only x and z are measured because the path runs at constant height and the spiral
        // circles in that horizontal plane.
        const float away = std::hypot(on.x - centre.x, on.z - centre.z);
        EXPECT_NEAR(away, std::sqrt(2.0f) * 0.75f * tubeThickness, 1e-4f) << t;
        // Tube radius 0.5 x swell, spiral 0.125: the spiral never cuts into the tube.
        EXPECT_GT(away - 0.125f, 0.5f * tubeThickness) << t;
        // A beat later it is round once: at the same angle about the path.
        const Vec3 next = spiral.evaluate(t + 1, spiralThickness);
        const Vec3 nextCentre = tube.evaluate(t + 1, tubeThickness);
        EXPECT_NEAR(std::atan2(next.z - nextCentre.z, next.x - nextCentre.x), std::atan2(on.z - centre.z, on.x - centre.x),
                    1e-3f)
            << t;
    }
}

TEST_F(DavovTest, AStreamStartsOnTheSpiralHeadAndRefillsSixAStepUntilItsPathEnds)
{
    DavovEmitter emitter(straightPath());
    EXPECT_FLOAT_EQ(emitter.startBeat, 410);
    EXPECT_FLOAT_EQ(emitter.endBeat, 450);

    // With 20 particles and six refilled in a step, 14 are still waiting after the first update,
    // so the later count of zero cannot come from having none left to start.
    ParticleArray particles(20);
    for (Particle& p : particles)
        emitter.initParticle(p);
    for (const Particle& p : particles)
        EXPECT_LT(p.size, 0) << "the first population stays hidden";

    // The beat has to be set before update, because new particles are placed at the spiral's head
    // for currentBeat. Here the path's point is x = 420.25 - 410 = 10.25.
    emitter.currentBeat = 420.25f;
    emitter.update(particles, 1.0f / 30);
    EXPECT_EQ(emitter.reemitted, 6);
    int shown = 0;
    for (const Particle& p : particles) {
        if (p.size <= 0)
            continue;
        ++shown;
        EXPECT_NEAR(p.size, 0.35f, 0.05f);
        EXPECT_NEAR(std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y + p.velocity.z * p.velocity.z),
                    0.5f, 1e-5f);
        // On the spiral's circle round the path's point at the beat, within the angle's
        // small random spread.
        const float away = std::hypot(p.position.x - 10.25f, p.position.z);
        EXPECT_NEAR(away, std::sqrt(2.0f) * davovSpiralRadius(420.25f), 1e-3f);
        EXPECT_FLOAT_EQ(p.position.y, 5);
        EXPECT_NEAR(p.lifeDecay, 1.0f / 64, 1e-6f);
    }
    // Counted from the particles themselves, so that the emitter's own count is checked against
    // what really became visible.
    EXPECT_EQ(shown, 6);

    // The end beat itself no longer emits.
    emitter.currentBeat = 450;
    emitter.update(particles, 1.0f / 30);
    EXPECT_EQ(emitter.reemitted, 0) << "no new particles once the path has ended";
}

TEST_F(DavovTest, RainFallsFromAboveAndRefillsNineAStep)
{
    DavovRainEmitter emitter;
    ParticleArray drops(30);
    for (Particle& p : drops)
        emitter.initParticle(p);
    emitter.update(drops, 1.0f / 30);
    EXPECT_EQ(emitter.reemitted, 9);
    int falling = 0;
    for (const Particle& p : drops) {
        EXPECT_FLOAT_EQ(p.life, 1);
        if (p.size < 0)
            continue;
        ++falling;
        // Exactly 40 means a drop is not also moved in the step that starts it: at about 3 units a
        // second, 1/30 of a second would already take off 0.1.
        EXPECT_FLOAT_EQ(p.position.y, 40);
        EXPECT_FLOAT_EQ(p.position.z, 0);
        EXPECT_LE(std::fabs(p.position.x), 8);
        EXPECT_LE(p.velocity.y, -2.5f);
        EXPECT_GE(p.velocity.y, -3.5f);
    }
    EXPECT_EQ(falling, 9);

    // A drop that reaches the ground comes back at the top.
    Particle& landed = drops[0];
    landed.position.y = -0.01f;
    landed.velocity = {0, -3, 0};
    // The 21 drops not yet started would otherwise fill the step's quota of nine and hide whether
    // the landed one was taken.
    for (size_t i = 1; i < drops.size(); ++i)
        drops[i].size = 0.3f; // none other waiting
    emitter.update(drops, 1.0f / 30);
    EXPECT_EQ(emitter.reemitted, 1);
    EXPECT_FLOAT_EQ(landed.position.y, 40);
}

} // namespace
