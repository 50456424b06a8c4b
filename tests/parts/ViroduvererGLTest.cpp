// Viroduverer on a headless context, built from the generated data folder as the show
// loads it: the graph the scene file describes (road and harvester as trees by their
// parents, lamps, stones, snakes, pipes, fiddlers, grass; a shadow only where the GPU is
// NVIDIA's), the uniforms a frame hands the harvester and fiddler programs, the first
// burst capturing the harvester, nothing drawn over the picture before beat 267.5, the
// pipes hidden between 343 and 352, a snake's inclusive window, and scene files that
// cannot serve the scene.
#include "parts/Viroduverer.h"
#include "parts/ViroduvererEffects.h"

#include "anim/LightwaveSceneLoader.h"
#include "content/show/Viroduverer.h"
#include "platform/StartupFailure.h"
#include "tests/parts/ShadowProbe.h"
#include "tests/support/Envelopes.h"
#include "tests/support/GLReadback.h"
#include "tests/support/ShowData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace viroduverer;

// The window before and after the scene's own afterCompose, inside a real frame.
struct ComposeProbe : Viroduverer {
    void afterCompose(RenderContext& context, const Matrix4& view, float beat) override
    {
        before = windowPixels(showDataWidth, showDataHeight);
        Viroduverer::afterCompose(context, view, beat);
        after = windowPixels(showDataWidth, showDataHeight);
    }
    std::vector<uint8_t> before, after;
};

struct ViroduvererGLTest : ShowSceneGLTest {
    void SetUp() override
    {
        ShowSceneGLTest::SetUp();
        scene = built<ComposeProbe>(true);
        ASSERT_TRUE(scene && scene->scene);
    }
    void TearDown() override
    {
        scene.reset();
        ShowSceneGLTest::TearDown();
    }
    void frame(float beat) { showFrame(*scene, beat); }
    Ref<ComposeProbe> scene;
};

TEST_F(ViroduvererGLTest, BuildsTheGraphTheSceneFileDescribes)
{
    EXPECT_TRUE(scene->look.particles && scene->look.ssao && scene->look.dof && scene->look.streaks);
    const Scene& graph = *scene->scene;
    EXPECT_EQ(nodesOf<HarvesterSnake>(graph).size(), size_t(snakeItems.count()));
    EXPECT_EQ(nodesOf<HarvesterPipeWorm>(graph).size(), 2u);
    EXPECT_EQ(nodesOf<GrassSubModel>(graph).size(), size_t(grassItems.count()));
    const std::vector<Node*> fiddlers = nodesWhere(graph, [](Node& n) {
        return std::any_of(n.controllers.begin(), n.controllers.end(), [](const Ref<Controller>& c) {
            return dynamic_cast<FiddleManController*>(c.get()) != nullptr;
        });
    });
    EXPECT_EQ(fiddlers.size(), size_t(fiddlerItems.count()));
    // A light on each lamp and each sign, two on each of the four stones, and the sun (no
    // shadow here).
    EXPECT_EQ(scene->lights.size(), size_t(lampItems.count() + signItems.count() + 4 * 2 + 1));
    EXPECT_EQ(scene->shadowCount, 0);

    // The harvester hangs together by the scene file's parents, the body first.
    LightwaveSceneLoader loader(showTempo);
    ASSERT_TRUE(loader.load(std::string("data/scenes/") + sceneFile));
    int32_t topParts = 0, bodyParts = 0;
    for (int item : harvesterItems) {
        topParts += loader.items()[size_t(item)].parent < 0;
        bodyParts += loader.items()[size_t(item)].parent == harvesterBodyItem;
    }
    ASSERT_TRUE(scene->harvesterBody);
    ASSERT_GT(bodyParts, 0) << "the file hangs parts from the body";
    EXPECT_EQ(scene->harvesterBody->parent->firstChild, scene->harvesterBody);
    auto children = [](const Node& node) {
        int32_t count = 0;
        for (Node* child = node.firstChild.get(); child; child = child->nextSibling.get())
            ++count;
        return count;
    };
    EXPECT_EQ(children(*scene->harvesterBody->parent), topParts);
    EXPECT_EQ(children(*scene->harvesterBody), bodyParts);
    for (const CloudEvent& event : scene->clouds->schedule.events)
        EXPECT_EQ(event.source, scene->harvesterBody);
}

TEST_F(ViroduvererGLTest, TheSunsShadowAndPathAreLeftOutWithoutShadowLights)
{
    Ref<Viroduverer> withShadowLights = built<Viroduverer>(false);
    ASSERT_TRUE(withShadowLights);
    for (const Viroduverer* built : {static_cast<Viroduverer*>(scene.get()), withShadowLights.get()}) {
        const std::vector<DirectionalLight*> suns = nodesOf<DirectionalLight>(*built->scene);
        ASSERT_EQ(suns.size(), 1u);
        const bool shadowed = built == withShadowLights.get();
        EXPECT_EQ(built->shadowCount, shadowed ? 1 : 0);
        EXPECT_EQ(suns[0]->controllers.size(), shadowed ? 1u : 0u);
    }
}

// The harvester, lamps and stones throw the sun's shadow on the sand and the road.
TEST_F(ViroduvererGLTest, TheSunsMapHoldsTheCastersAndDarkensWhatLiesBehindThem)
{
    Ref<Viroduverer> shadowed = built<Viroduverer>(false);
    ASSERT_TRUE(shadowed);
    ASSERT_EQ(shadowed->shadowCount, 1);
    expectTheShadowFalls(*shadowed, 290);
}

TEST_F(ViroduvererGLTest, AFrameHandsTheHarvesterAndTheFiddlersTheirUniforms)
{
    struct Case {
        float beat;
        std::vector<float> grid, fiddlerTimeAndMorph;
    };
    const float sink = viroduverer::fiddlerSinkBeat;
    for (const Case& c : {Case{289, {16, 0.0625f, 1}, {289, 0.15f}}, Case{300, {16, 0.0625f, 1}, {sink, 1.15f}},
                          Case{302, {16, 0.0625f, 0}, {sink, 1.4357143f}}}) {
        frame(c.beat);
        const std::vector<float> grid = uniformFloats(*scene->harvesterProgram, "grid_params", 3);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(grid[i], c.grid[i]) << c.beat << " grid_params[" << i << "]";
        EXPECT_FLOAT_EQ(uniformFloats(*scene->harvesterProgram, "offset", 1)[0], c.beat - 273) << c.beat;
        EXPECT_FLOAT_EQ(uniformFloats(*scene->fiddlerProgram, "time", 1)[0], c.fiddlerTimeAndMorph[0]) << c.beat;
        EXPECT_NEAR(uniformFloats(*scene->fiddlerProgram, "MorphFactor", 1)[0], c.fiddlerTimeAndMorph[1], 1e-5f) << c.beat;
    }
}

// The first burst captures the harvester through its own pass-mask bit (2, clear of the
// lamps' 1) and hands the body its every-pass mask back.
TEST_F(ViroduvererGLTest, TheFirstBurstTurnsTheHarvesterIntoParticles)
{
    frame(278.25f);
    const CloudSlot& slot = scene->clouds->schedule.slots[0];
    EXPECT_FALSE(slot.running);
    frame(278.75f);
    EXPECT_TRUE(slot.running);
    EXPECT_EQ(slot.mask, 2);
    EXPECT_EQ(scene->harvesterBody->passMask, -1);
    EXPECT_GT(slot.cloud->liveCount(), 0) << "the capture reached the harvester";
    EXPECT_FALSE(scene->clouds->schedule.slots[1].running);
}

TEST_F(ViroduvererGLTest, NothingIsDrawnOverThePictureBeforeBeat267AndAHalf)
{
    for (float beat = 266.5f; beat <= 267.5f; beat += 0.25f) {
        frame(beat);
        ASSERT_FALSE(scene->before.empty());
        EXPECT_EQ(scene->before, scene->after) << beat;
    }
    for (float beat = 267.75f; beat < 272; beat += 0.25f)
        frame(beat);
    EXPECT_NE(scene->before, scene->after) << "smoke, dark smoke and debris over the picture at 272";
}

TEST_F(ViroduvererGLTest, ThePipesHideStrictlyBetween343And352)
{
    const std::vector<HarvesterPipeWorm*> pipes = nodesOf<HarvesterPipeWorm>(*scene->scene);
    ASSERT_EQ(pipes.size(), 2u);
    struct Case {
        float beat;
        bool shown;
    };
    for (const Case& c : {Case{340, true}, Case{343, true}, Case{343.25f, false}, Case{351.75f, false}, Case{352, true},
                          Case{355, true}}) {
        scene->update(c.beat);
        for (HarvesterPipeWorm* pipe : pipes) {
            EXPECT_EQ(pipe->enabled != 0, c.shown) << c.beat;
            EXPECT_TRUE(shownInWalk(*pipe->parent)) << "the cab's group is on from the exhaust beat";
        }
    }
}

TEST_F(ViroduvererGLTest, ASnakeIsOnFromItsStartToItsEndBothIncluded)
{
    ChannelArray channels;
    channels[Channel::PositionX] = linearEnvelope(300, 0, 320, 20);
    channels[Channel::PositionY] = linearEnvelope(300, -2, 320, 1);
    channels[Channel::PositionZ] = linearEnvelope(302, 5, 322, 25);
    HarvesterSnake snake(channels);
    EXPECT_FLOAT_EQ(snake.start, 302) << "the z channel's first key";
    EXPECT_FLOAT_EQ(snake.end, 330) << "8 beats after its last";
    EXPECT_NEAR(channels[Channel::PositionY]->evaluate(294), -3.2f, 1e-4f) << "the path rises into the start";
    struct Case {
        float beat;
        int32_t enabled;
    };
    for (const Case& c : {Case{std::nextafter(302.0f, 0.0f), 0}, Case{302, 1}, Case{316, 1}, Case{330, 1},
                          Case{std::nextafter(330.0f, 400.0f), 0}}) {
        snake.postUpdate(c.beat);
        EXPECT_EQ(snake.enabled, c.enabled) << c.beat;
        if (c.enabled) {
            EXPECT_GT(snake.worm->meshes[snake.worm->currentMesh]->bins[0].indexCount, 0) << c.beat;
        }
    }
}

// A data folder of our own beside the build's, with the build's data linked in but for a
// scene file the case writes.
struct ViroduvererInputGLTest : SceneInputGLTest {
    std::string buildMessages(const std::string& sceneText)
    {
        std::ofstream(folder() / "data" / "scenes" / sceneFile) << sceneText;
        return refusedBuild<Viroduverer>();
    }
};

TEST_F(ViroduvererInputGLTest, ASceneFileThatCannotServeTheSceneEndsTheBuildWithOneLine)
{
    std::ifstream in(std::filesystem::path(LYN_BUILD_DIR) / "data" / "scenes" / sceneFile);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // Road item 1 hangs from item 0; point it at item 200 instead.
    const std::string firstParent = "ParentItem 10000000";
    ASSERT_NE(text.find(firstParent), std::string::npos);
    std::string farParent = text;
    farParent.replace(farParent.find(firstParent), firstParent.size(), "ParentItem 100000C8");
    // Cut after the third object.
    size_t cut = 0;
    for (int objects = 0; objects < 4; ++objects)
        cut = text.find("LoadObjectLayer", cut + 1);
    struct Case {
        const char* name;
        std::string sceneText, message;
    };
    for (const Case& c : {Case{"short", text.substr(0, cut), "has 3 items; the scene needs " + std::to_string(itemCount)},
                          Case{"far parent", farParent, "road item 1 has the parent 200"}}) {
        const std::string message = buildMessages(c.sceneText);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << c.name << ": " << message;
        EXPECT_TRUE(startupFailed()) << c.name;
    }
}

} // namespace
