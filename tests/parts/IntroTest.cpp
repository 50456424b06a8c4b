// The Intro's pieces without GL: the controllers that spin its cut pieces and pop up its
// ornaments, where the ornament generator puts the first ornaments, the order and drifts
// of the word dissolves, and the mirror's view.
#include "parts/Intro.h"
#include "parts/IntroPieces.h"

#include "effects/Perlin.h"
#include "effects/VectorMath.h"
#include "scene/Scalar.h"
#include "tests/support/Envelopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(PetalController, ShowsThePieceFromItsFirstHeadingKeyTurnedAndScaledByItsChannels)
{
    ChannelArray channels;
    channels[Channel::Heading] = linearEnvelope(10, 2, 14, 0);
    channels[Channel::Pitch] = linearEnvelope(10, 1, 14, 0);
    channels[Channel::ScaleX] = linearEnvelope(10, 0, 14, 1);
    channels[Channel::ScaleZ] = linearEnvelope(10, 0, 14, 2);
    PetalController controller(channels);
    Node piece(NodeKind::Drawable);

    controller.apply(piece, 9.99f);
    EXPECT_EQ(piece.enabled, 0);
    controller.apply(piece, 12);
    EXPECT_EQ(piece.enabled, 1);
    EXPECT_FLOAT_EQ(piece.transform.rotation.x, -1.0f);
    EXPECT_FLOAT_EQ(piece.transform.rotation.y, -0.5f);
    EXPECT_FLOAT_EQ(piece.transform.rotation.z, 0.0f); // no bank channel
    EXPECT_FLOAT_EQ(piece.transform.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(piece.transform.scale.y, 0.0f);
    EXPECT_FLOAT_EQ(piece.transform.scale.z, 1.0f);
}

TEST(PetalController, APieceWithoutHeadingKeysIsAlwaysShown)
{
    PetalController controller(ChannelArray{});
    Node piece(NodeKind::Drawable);
    piece.enabled = 0;
    controller.apply(piece, -100);
    EXPECT_EQ(piece.enabled, 1);
}

TEST(OrnamentController, HiddenUntilItsStartThenSwellsWithTheSineOfTheRootOfTheTime)
{
    const float start = 21, size = 0.8f;
    OrnamentController controller(start, size, 0.5f);
    Node ornament(NodeKind::Drawable);

    controller.apply(ornament, std::nextafter(start, 0.0f));
    EXPECT_EQ(ornament.enabled, 0);
    // Times where sqrt(5 t) is 0, pi/6, pi/2, pi and 3 pi/2: the scale is (sin/2 + 1/2) of
    // the size, and the turn half a radian plus pi times the smoothstep of the scale.
    const struct {
        float sinceStart;
        float scale;
        float smoothstep;
    } cases[] = {
        {0, 0.4f, 0.352f},                  // sin 0: half grown; 3*0.4^2 - 2*0.4^3
        {pi * pi / 180, 0.6f, 0.648f},      // sin 1/2
        {pi * pi / 20, 0.8f, 0.896f},       // sin 1: fully grown
        {pi * pi / 5, 0.4f, 0.352f},        // sin 0 again
        {9 * pi * pi / 20, 0.0f, 0.0f},     // sin -1: shrunk away
    };
    for (const auto& c : cases) {
        controller.apply(ornament, start + c.sinceStart);
        EXPECT_EQ(ornament.enabled, 1) << c.sinceStart;
        EXPECT_NEAR(ornament.transform.scale.x, c.scale, 1e-5f) << c.sinceStart;
        EXPECT_EQ(ornament.transform.scale.y, ornament.transform.scale.x);
        EXPECT_NEAR(ornament.transform.rotation.x, 0.5f + c.smoothstep * pi, 1e-4f) << c.sinceStart;
    }
    // Half grown on its first beat: it pops up rather than growing from nothing.
    controller.apply(ornament, start);
    EXPECT_FLOAT_EQ(ornament.transform.scale.x, 0.5f * size);
}

TEST(OrnamentController, TurnsAwayFromANegativeHeadingTheOtherWay)
{
    OrnamentController controller(0, 2, -0.5f); // full size: a whole half turn
    Node ornament(NodeKind::Drawable);
    controller.apply(ornament, pi * pi / 20); // sqrt(t * 5) = pi / 2: the sine's top
    EXPECT_NEAR(ornament.transform.rotation.x, -0.5f - pi, 1e-5f);
}

class OrnamentPlacements : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Perlin::instance().init(); }
    static void TearDownTestSuite() { Perlin::destroyInstance(); }

    // A straight river along +x at z = 10: x = beat from beat 0 to 100.
    static ChannelArray straightRiver()
    {
        ChannelArray river;
        river[Channel::PositionX] = linearEnvelope(0, 0, 100, 100);
        river[Channel::PositionZ] = linearEnvelope(0, 10, 100, 10);
        return river;
    }
};

TEST_F(OrnamentPlacements, TheFirstOrnamentsFollowTheGeneratorSeededDeadbeef)
{
    const std::vector<OrnamentPlacement> placed = placeOrnaments(straightRiver());
    ASSERT_EQ(placed.size(), 256u);
    // Draws 1, 3, 4 and 6 of the first seven: -0.24358416, -0.48052597, -0.19728541,
    // -0.39779115; of the next seven: 0.7133007, 0.10028672, -0.47856379, 0.47565818.
    struct Expected {
        float pathTime, x, z, heading;
    };
    const Expected expected[] = {{37.8125f, 42.939352f, -0.669251f, -0.39779115f * pi},
                                 {85.625f, 82.759757f, -18.570514f, 0.47565818f * pi}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(placed[i].pathTime, expected[i].pathTime) << i;
        EXPECT_NEAR(placed[i].position.x, expected[i].x, 1e-3f) << i;
        EXPECT_EQ(placed[i].position.y, 0.0f) << i;
        EXPECT_NEAR(placed[i].position.z, expected[i].z, 1e-3f) << i;
        EXPECT_NEAR(placed[i].heading, expected[i].heading, 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(placed[0].size, 0.6f); // the noise is 0 at the whole number 4096
}

TEST_F(OrnamentPlacements, AllStayOnThePathsBeatsAndWithinSixtyUnitsOfIt)
{
    for (const OrnamentPlacement& o : placeOrnaments(straightRiver())) {
        EXPECT_GE(o.pathTime, 0.0f);
        EXPECT_LT(o.pathTime, 100.0f);
        EXPECT_EQ(o.pathTime * 16, std::floor(o.pathTime * 16));
        EXPECT_LE(length(o.position - Vec3{o.pathTime, 0, 10}), 60.001f);
        EXPECT_GE(o.size, 0.2f);
        EXPECT_LE(o.size, 1.0f);
    }
}

TEST_F(OrnamentPlacements, NoneWithoutAPath)
{
    EXPECT_TRUE(placeOrnaments(ChannelArray{}).empty());
}

TEST(IntroDissolves, SortedByBeatKeepingTiesInOrderWithTheirDrifts)
{
    std::vector<CloudEvent> events;
    const float beats[] = {90, 20, 30, 30, 10, 60, 50, 80, 70, 40};
    for (int32_t bit = 0; bit < 10; ++bit)
        events.push_back({Ref<Node>(), {0.5f, 0.5f}, beats[bit], bit});
    orderIntroDissolves(events);

    const int32_t bitsInOrder[] = {4, 1, 2, 3, 9, 6, 5, 8, 7, 0};
    const float driftX[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f};
    const float driftY[] = {0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, -0.5f};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].number, bitsInOrder[i]) << i;
        EXPECT_EQ(events[i].vector[0], driftX[i]) << i;
        EXPECT_EQ(events[i].vector[1], driftY[i]) << i;
    }
}

TEST(IntroDissolves, FewerEventsTakeTheDriftsTheyReach)
{
    std::vector<CloudEvent> events(2);
    orderIntroDissolves(events);
    EXPECT_EQ(events[0].vector[1], 0.0f);
    EXPECT_EQ(events[1].vector[1], -0.5f);
}

TEST(IntroMirror, ShowsEachPointWhereTheViewSeesItsImageBelowTheWater)
{
    Matrix4 view = Matrix4::rotationHPB({0.3f, -0.6f, 0.1f}) * Matrix4::translation({-5, -20, 7});
    const Matrix4 mirrored = mirroredView(view);
    const Vec4 point{3, 2.5f, -4, 1}, image{3, -2.5f, -4, 1};
    const Vec4 a = mirrored * point, b = view * image;
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace
