/*
 * Checks what controllers write into a node at a given beat. Most tests fill channel slots with
 * envelopes whose value reveals slot and beat, apply a controller directly to a fresh node and
 * compare the fields. The last test goes through Node::update instead, so it also covers
 * controller order and the resulting world matrix.
 */
#include "anim/Controllers.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Scalar.h"

#include <gtest/gtest.h>

namespace {

// Slot n holds a straight line through (0, base + n) and (10, base + n + 10): at beat b
// it reads base + n + b, which tells both the slot and the beat apart.
ChannelArray ramps(float base = 0)
{
    ChannelArray channels;
    for (int n = 0; n < Channel::Count; ++n) {
        Ref<Envelope> e(new Envelope);
        // The straight line holds between these two keys, so the tests below sample it at beats 0
        // to 2.
        for (float time : {0.0f, 10.0f}) {
            auto key = std::make_unique<EnvelopeKey>();
            key->time = time;
            key->value = base + n + time;
            key->shape = SpanShape::Linear;
            e->addKey(std::move(key));
        }
        channels[n] = e;
    }
    return channels;
}

void expectVec(const Vec3& v, float x, float y, float z)
{
    // The tolerance absorbs float rounding, as in pi - 5.
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

} // namespace

TEST(Controllers, TransformWritersReadTheirSlots)
{
    const ChannelArray channels = ramps();
    const Vec3 untouched{7, 7, 7};
    struct Case {
        const char* name;
        Ref<Controller> controller;
        Vec3 position, rotation, scale;
    };
    // At beat 2 slot n reads n + 2: position slots 0 to 2 give 2, 3, 4, rotation slots 3 to 5 give
    // 5, 6, 7 before any sign change, and scale slots 6 to 8 give 8, 9, 10.
    const Case cases[] = {
        {"position", new PositionController(channels), {2, 3, 4}, untouched, untouched},
        {"offset", new PositionOffsetController(channels, {100, 200, 300}), {102, 203, 304}, untouched, untouched},
        {"rotation", new RotationController(channels), untouched, {-5, -6, -7}, untouched},
        {"position rotation", new PositionRotationController(channels), {2, 3, 4}, {-5, -6, -7}, untouched},
        {"position rotation scale", new PositionRotationScaleController(channels), {2, 3, 4}, {-5, -6, -7},
         {8, 9, 10}},
        {"camera", new CameraController(channels), {2, 3, 4}, {pi - 5, 6, 7}, untouched},
    };
    for (const Case& c : cases) {
        Node node(NodeKind::Group);
        // A marker value: controllers write the fields but must leave the choice of flags to the
        // node's owner.
        node.transform.flags = TransformFlag::Scale;
        node.transform.position = node.transform.rotation = node.transform.scale = untouched;
        c.controller->apply(node, 2);
        SCOPED_TRACE(c.name);
        expectVec(node.transform.position, c.position.x, c.position.y, c.position.z);
        expectVec(node.transform.rotation, c.rotation.x, c.rotation.y, c.rotation.z);
        expectVec(node.transform.scale, c.scale.x, c.scale.y, c.scale.z);
        EXPECT_EQ(node.transform.flags, TransformFlag::Scale);
    }
}

TEST(Controllers, CameraHeadingIsMirroredAndRotationNegated)
{
    ChannelArray zeros;
    for (Ref<Envelope>& e : zeros)
        e = new Envelope; // empty envelopes read 0
    Camera camera;
    CameraController(zeros).apply(camera, 3);
    // The camera's heading is pi minus the channel, so a zero channel gives exactly pi, while
    // pitch and bank pass through unchanged.
    EXPECT_EQ(camera.transform.rotation.x, pi);
    EXPECT_EQ(camera.transform.rotation.y, 0.0f);
    EXPECT_EQ(camera.transform.rotation.z, 0.0f);

    ChannelArray headingOnly;
    headingOnly[Channel::Heading] = new Envelope;
    auto key = std::make_unique<EnvelopeKey>();
    // A single key holds its value at any beat, so no time is needed; the other slots stay empty.
    key->value = 0.5f;
    headingOnly[Channel::Heading]->addKey(std::move(key));
    Node node(NodeKind::Group);
    RotationController(headingOnly).apply(node, 0);
    EXPECT_EQ(node.transform.rotation.x, -0.5f);
}

TEST(Controllers, EmptyChannelSlotsReadZero)
{
    // With base 1 at beat 0, slot n reads n + 1, so no filled slot reads 0 and the zeros expected
    // below can come only from the two emptied slots.
    ChannelArray channels = ramps(1);
    channels[Channel::PositionY].reset();
    channels[Channel::ScaleZ].reset();
    Node node(NodeKind::Group);
    PositionRotationScaleController(channels).apply(node, 0);
    expectVec(node.transform.position, 1, 0, 3);
    expectVec(node.transform.scale, 7, 8, 0);
}

TEST(Controllers, StartStopWindowIsInclusive)
{
    StartStopController controller(150, 256);
    const struct {
        float beat;
        int32_t enabled;
    } cases[] = {{149.99f, 0}, {150, 1}, {200, 1}, {256, 1}, {256.01f, 0}, {-1, 0}};
    for (const auto& c : cases) {
        Node node(NodeKind::Group);
        // Starts from the opposite state, so the check passes only if the controller writes the
        // flag both ways.
        node.enabled = !c.enabled;
        controller.apply(node, c.beat);
        EXPECT_EQ(node.enabled, c.enabled) << c.beat;
    }
}

TEST(Controllers, LightIntensityRampsInAndOut)
{
    LightIntensityController controller(10, 20);
    // Each ramp lasts one beat and lies inside the window: intensity is full from 11 to 19 and
    // back at 0 on beat 20.
    const struct {
        float beat, intensity;
    } cases[] = {{5, 0},   {10, 0}, {10.25f, 0.15625f}, {10.5f, 0.5f}, {11, 1}, {15, 1},
                 {19, 1},  {19.5f, 0.5f}, {19.75f, 0.15625f}, {20, 0}, {30, 0}};
    for (const auto& c : cases) {
        PointLight light({1, 1, 1}, 0.3f, 5);
        controller.apply(light, c.beat);
        // s = 0.25 gives 0.25^2 * (3 - 0.5) = 0.15625.
        EXPECT_NEAR(light.intensity, c.intensity, 1e-4f) << c.beat;
    }
    // At beat 15 a light would be at full intensity; a node of another class must be accepted and
    // keep its default enabled value.
    Node notALight(NodeKind::Group);
    controller.apply(notALight, 15);
    EXPECT_EQ(notALight.enabled, 1);
}

TEST(Controllers, LastAddedControllerWinsASharedField)
{
    Ref<Node> node(new Node(NodeKind::Group));
    node->addController(new PositionController(ramps(0)));
    node->addController(new PositionController(ramps(50)));
    // Without this flag composeLocal would return the identity and the world matrix would miss the
    // position.
    node->transform.flags = TransformFlag::Translation;
    node->update(1);
    // Both controllers write position in list order: the first gives 1, 2, 3 at beat 1, then the
    // second overwrites it with 50 + n + 1.
    expectVec(node->transform.position, 51, 52, 53);
    EXPECT_EQ(node->transform.world.at(0, 3), 51.0f);
}
