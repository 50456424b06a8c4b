// Rudu on a headless context, built from the generated data folder as the show loads it:
// the graph the scene file describes, the bursts (event 0's bit pattern, two events due
// in one frame), a wire's settling and its first step in the show, the wires that hang
// while the poles stand, the iron's last respawn, clean frames, and a short scene file.
#include "parts/Rudu.h"
#include "parts/RuduEffects.h"

#include "anim/LightwaveSceneLoader.h"
#include "content/show/Rudu.h"
#include "render/GL.h"
#include "scene/Model.h"
#include "tests/support/GLContext.h"
#include "tests/support/ShowData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

template <class C>
bool hasController(const Node& node)
{
    for (const Ref<Controller>& c : node.controllers)
        if (dynamic_cast<C*>(c.get()))
            return true;
    return false;
}

uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<SceneItem> sceneItems()
{
    LightwaveSceneLoader loader(showTempo);
    EXPECT_TRUE(loader.load(std::string("data/scenes/") + rudu::sceneFile));
    return loader.items();
}

struct RuduGLTest : ShowSceneGLTest {
    void SetUp() override
    {
        ShowSceneGLTest::SetUp();
        rudu = built<Rudu>();
        ASSERT_FALSE(HasFailure());
    }
    void frame(float beat) { showFrame(*rudu, beat); }
    const std::vector<CloudEvent>& events() const { return rudu->clouds().events; }

    Ref<Rudu> rudu;
};

TEST_F(RuduGLTest, BuildsTheGraphTheSceneFileDescribes)
{
    ASSERT_TRUE(rudu->scene);
    EXPECT_EQ(rudu->compositeIndex, 3) << "ambient occlusion and glow: blit_glow_ssao";
    EXPECT_FALSE(rudu->look.particles);
    const Scene& scene = *rudu->scene;

    // The ambient light, the six lamps and a light at the head of each thin tube.
    EXPECT_EQ(rudu->lights.size(), 1u + 6u + 4u);
    EXPECT_EQ(nodesOf<WormModel>(scene).size(), size_t(rudu::tubeItems.count()));
    const std::vector<ElectricWire*> wires = nodesOf<ElectricWire>(scene);
    ASSERT_EQ(wires.size(), 10u) << "every span but one";
    for (ElectricWire* wire : wires) {
        int32_t cables = 0;
        for (Node* cable = wire->firstChild.get(); cable; cable = cable->nextSibling.get())
            cables += dynamic_cast<SubModel*>(cable) != nullptr;
        EXPECT_EQ(cables, 4);
    }
    EXPECT_EQ(nodesOf<FossParticleSystem>(scene).size(), 1u);
    const std::vector<WaterParticleSystem*> spray = nodesOf<WaterParticleSystem>(scene);
    ASSERT_EQ(spray.size(), 1u);
    EXPECT_EQ(spray[0]->particles.size(), 682u);
    EXPECT_EQ(nodesWhere(scene, [](Node& n) { return hasController<RosemalingController>(n); }).size(), 16u);

    // The six pieces burst a tenth of a beat before their last key, the pole a hundredth
    // after its own, numbered in the order they were added.
    const std::vector<SceneItem> items = sceneItems();
    ASSERT_EQ(events().size(), 7u);
    for (size_t i = 0; i < events().size(); ++i) {
        EXPECT_EQ(events()[i].number, int32_t(i));
        const bool pole = i == 6;
        const int item = pole ? rudu::burstingPoleItem : rudu::fiddleItems.first + int(i);
        const float last = items[size_t(item)].channels[Channel::PositionX]->lastKey()->time;
        EXPECT_FLOAT_EQ(events()[i].time, pole ? last + 0.01f : last - 0.1f) << i;
        EXPECT_TRUE(ruduRange.contains(events()[i].time)) << "a burst Rudu would not show, " << i;
    }
    const float poleX = items[rudu::burstingPoleItem].channels[Channel::PositionX]->evaluate(0);
    EXPECT_FLOAT_EQ(events()[6].vector[0], poleX - 0.24358416f);
    EXPECT_FLOAT_EQ(events()[6].vector[1], -7.417087f);
    EXPECT_EQ(events()[0].vector[0], 0);
    EXPECT_EQ(events()[0].vector[1], 0);
}

TEST_F(RuduGLTest, BurstsFireOnePerFrameWithTheirBitPatternInTheDirection)
{
    frame(events()[0].time);
    ASSERT_EQ(rudu->clouds().nextEvent, 1u);
    const CloudSlot& first = rudu->clouds().slots[0];
    EXPECT_TRUE(first.running);
    EXPECT_EQ(first.source, events()[0].source);
    // The pattern 1 << 0 travels as the float's bits, not as its value.
    EXPECT_EQ(bitsOf(first.vector.z), 0x00000001u);
    EXPECT_GT(first.cloud->liveCount(), 100) << "the capture found the piece";
    EXPECT_EQ(events()[0].source->passMask, 0) << "the piece leaves the capture's pass again";

    // Two events due in one frame: the second fires on the next frame.
    frame(events()[2].time);
    EXPECT_EQ(rudu->clouds().nextEvent, 2u);
    frame(events()[2].time);
    EXPECT_EQ(rudu->clouds().nextEvent, 3u);
    EXPECT_EQ(bitsOf(rudu->clouds().slots[2].vector.z), 0x00000004u);
}

TEST_F(RuduGLTest, AWireSettlesInFortyNineStepsAndTakesItsFirstStepInTheShowAtOneFifteenth)
{
    Ref<Node> from(new Node(NodeKind::Group)), to(new Node(NodeKind::Group));
    to->transform.position = {0, 0, 11};
    ElectricWire wire(from, to);
    // The first settling call measures 0 from the start and takes no step; the other 49
    // step 1/30 each.
    EXPECT_FLOAT_EQ(wire.springs->lastTime, 49.0f / 30);
    EXPECT_NEAR(wire.springs->timeStep, 1.0f / 30, 1e-6f);
    for (int i : {1, 2})
        EXPECT_LT(wire.springs->masses[size_t(i)].position.y, rudu::upperArmHeight) << "the wire sags, mass " << i;

    const int32_t mesh = wire.worm->currentMesh;
    wire.postUpdate(130);
    EXPECT_FLOAT_EQ(wire.springs->timeStep, 1.0f / 15) << "a long gap is one clamped step";
    EXPECT_NE(wire.worm->currentMesh, mesh) << "the tube is rebuilt";
    // The tube's curve runs through the masses.
    for (int i = 0; i < ElectricWire::massCount; ++i) {
        const Vec3& mass = wire.springs->masses[size_t(i)].position;
        EXPECT_FLOAT_EQ(wire.x->evaluate(float(i)), mass.x) << i;
        EXPECT_FLOAT_EQ(wire.y->evaluate(float(i)), mass.y) << i;
        EXPECT_FLOAT_EQ(wire.z->evaluate(float(i)), mass.z) << i;
    }
    wire.postUpdate(130);
    EXPECT_NE(wire.worm->currentMesh, mesh) << "a beat that did not move rebuilds nothing";

    // The ends follow the poles, five units up.
    to->transform.position = {1, 2, 12};
    wire.postUpdate(130.02f);
    const Vec3& end = wire.springs->masses[3].position;
    EXPECT_FLOAT_EQ(end.x, 1);
    EXPECT_FLOAT_EQ(end.y, 7);
    EXPECT_FLOAT_EQ(end.z, 12);
    EXPECT_EQ(wire.worm->currentMesh, mesh);
}

TEST_F(RuduGLTest, TheWiresHangWhileThePolesStand)
{
    const std::vector<ElectricWire*> wires = nodesOf<ElectricWire>(*rudu->scene);
    for (float beat : {130.0f, 150.0f, 170.0f, 185.0f}) {
        rudu->update(beat);
        int32_t shown = 0;
        for (ElectricWire* wire : wires)
            shown += wire->enabled;
        EXPECT_GE(shown, beat < 140 ? 1 : 9) << beat;
    }
}

TEST_F(RuduGLTest, TheIronStreamRenewsItselfUntilItsLastRespawnBeat)
{
    const std::vector<FossParticleSystem*> iron = nodesOf<FossParticleSystem>(*rudu->scene);
    ASSERT_EQ(iron.size(), 1u);
    frame(rudu::ironLastRespawnBeat);
    EXPECT_TRUE(iron[0]->emitter->respawn);
    frame(rudu::ironLastRespawnBeat + 0.01f);
    EXPECT_FALSE(iron[0]->emitter->respawn);
}

// The G-buffer's normals and depths are finite across the scene (bursts, wires, spray
// and iron running), and the picture is not black.
TEST_F(RuduGLTest, FramesHaveNoNaNsAndShowTheRiver)
{
    for (float beat : {140.0f, 160.0f, 186.0f}) {
        for (float b = beat - 1; b < beat; b += 0.25f)
            rudu->update(b);
        frame(beat);
        int32_t bad = 0;
        for (float v : readNormalDepth())
            bad += !std::isfinite(v);
        EXPECT_EQ(bad, 0) << "beat " << beat;
        EXPECT_GT(meanWindowBrightness(), 10) << "beat " << beat;
    }
}

// A data folder of our own beside the build's: the build sees only what the case puts there.
using RuduInputGLTest = SceneInputGLTest;

TEST_F(RuduInputGLTest, AMissingOrShortSceneFileEndsTheBuildWithOneLine)
{
    const std::string missing = refusedBuild<Rudu>();
    EXPECT_NE(missing.find("Rudu: cannot read the scene file data/scenes/rudu.lws"), std::string::npos) << missing;
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 1) << missing;

    // The scene file cut after its fortieth item: the lights and cameras are gone.
    writeShortSceneFile(rudu::sceneFile, folder(), 40);
    const std::string shortFile = refusedBuild<Rudu>();
    EXPECT_NE(shortFile.find("data/scenes/rudu.lws has 40 items; the scene needs " + std::to_string(rudu::itemCount)),
              std::string::npos)
        << shortFile;
    EXPECT_EQ(std::count(shortFile.begin(), shortFile.end(), '\n'), 1) << shortFile;
}

} // namespace
