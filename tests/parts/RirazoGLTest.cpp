// Rirazo on a headless context: its tubes on a path of our own (the thick ones shrinking
// after beat 250), then the whole scene built from the generated data folder as the show
// loads it: the graph, the shadow only on NVIDIA, the rose that stays still before beat
// 224, the feedback texture that starts from the painting rather than from what it held,
// the painting that keeps its roses while it flows, the sun's shadow, frames free of
// NaNs; and bad input refused with one line naming it.
#include "parts/Rirazo.h"
#include "parts/RirazoEffects.h"

#include "anim/Controllers.h"
#include "assets/ResourceRegistry.h"
#include "content/show/Rirazo.h"
#include "platform/StartupFailure.h"
#include "render/GL.h"
#include "tests/assets/Fixtures.h"
#include "tests/parts/ShadowProbe.h"
#include "tests/support/Envelopes.h"
#include "tests/support/GLContext.h"
#include "tests/support/ShowData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RirazoGLTest : GLTest {
    void SetUp() override
    {
        GLTest::SetUp();
        ShowDataEnvironment::openDevice();
    }
};

// ---------------------------------------------------------------- one tube

TEST_F(RirazoGLTest, ThickTubesShrinkAfterBeat250ButNeverBelowOneBeat)
{
    const int32_t sides = 9;
    struct Case {
        bool shrinking;
        float beat;
        int32_t rings; // 8 per beat of length
    };
    const Case cases[] = {
        {true, 215, 120},  // growing like any tube
        {true, 240, 240},  // complete after its end
        {true, 250, 240},  // still complete at 250 itself
        {true, 260, 200},  // half a beat of length lost per beat after 250
        {true, 306, 16},   // length 2
        {true, 310, 8},    // down to length 1
        {true, 400, 8},    // and no shorter
        {false, 260, 240}, // a thin tube keeps its length
        {false, 400, 240},
    };
    // A path of 30 beats, from beat 200 to 230.
    for (const Case& c : cases) {
        Ref<LurhornWormModel> tube(new LurhornWormModel(linearPath(200, {0, 8, 30}, 230, {30, 8, 30}), c.shrinking ? 0.5f : 0.04f, c.shrinking));
        tube->postUpdate(c.beat);
        ASSERT_EQ(tube->enabled, 1);
        const Mesh& mesh = *tube->worm->meshes[tube->worm->currentMesh];
        EXPECT_EQ(mesh.bins[0].indexCount, 6 * sides * c.rings) << c.shrinking << " " << c.beat;
    }
}

// ---------------------------------------------------------------- the scene

struct RirazoSceneGLTest : ShowSceneGLTest {
    Ref<Rirazo> built(bool withoutShadowLights = true) { return ShowSceneGLTest::built<Rirazo>(withoutShadowLights); }
};

TEST_F(RirazoSceneGLTest, BuildsTheGraphTheSceneFileDescribes)
{
    Ref<Rirazo> rirazo = built();
    ASSERT_TRUE(rirazo->scene);
    EXPECT_EQ(rirazo->compositeIndex, 3) << "ambient occlusion and glow: blit_glow_ssao";
    EXPECT_FALSE(rirazo->look.particles);
    const Scene& scene = *rirazo->scene;

    const std::vector<LurhornWormModel*> tubes = nodesOf<LurhornWormModel>(scene);
    ASSERT_EQ(tubes.size(), size_t(rirazo::tubeItems.count()));
    for (size_t i = 0; i < tubes.size(); ++i) {
        const bool thick = rirazo::thickTubeItems.contains(rirazo::tubeItems.first + int(i));
        EXPECT_EQ(tubes[i]->growthRule, thick ? &shrinkingWormGrowth : &wormGrowth) << i;
        EXPECT_FLOAT_EQ(tubes[i]->worm->profileScale, thick ? 0.5f : 0.04f) << i;
        EXPECT_GE(tubes[i]->startBeat, rirazoRange.start) << i;
        EXPECT_LE(tubes[i]->endBeat, rirazoRange.end) << i;
    }
    // The wheels turn with their items' channels.
    int32_t wheels = 0;
    for (SubModel* bin : nodesOf<SubModel>(scene))
        for (const Ref<Controller>& c : bin->controllers)
            wheels += dynamic_cast<PositionRotationController*>(c.get()) != nullptr;
    EXPECT_EQ(wheels, rirazo::wheelItems.count());
    const std::vector<TetrahedronSubModel*> tetrahedra = nodesOf<TetrahedronSubModel>(scene);
    ASSERT_EQ(tetrahedra.size(), 1u);
    EXPECT_EQ(tetrahedra[0]->program, ProgramRegistry::instance().find("mesh_tetrahedron"));

    // The sun and the point lights among items 26-32.
    int32_t suns = 0, points = 0;
    for (const Ref<Light>& light : rirazo->lights) {
        suns += light->kind == NodeKind::Light + LightType::Directional;
        points += light->kind == NodeKind::Light + LightType::Point;
    }
    EXPECT_EQ(suns, 1);
    EXPECT_GE(points, 1);
    EXPECT_LE(points, rirazo::lightItems.count());

    // The rose: six particles for each point of the outline, all in the rose's part of
    // the height picture.
    ASSERT_FALSE(rirazo->roseOutline.empty());
    ASSERT_TRUE(rirazo->roseParticles);
    EXPECT_EQ(rirazo->roseParticles->particles.size(), rirazo->roseOutline.size() * 6);
    for (const ImageComponentFinder::Point& p : rirazo->roseOutline) {
        EXPECT_LT(std::abs(p.x - rirazo::roseCentreX), rirazo::roseRadius * 1.3f) << p.x << ", " << p.y;
        EXPECT_GT(p.y, rirazo::roseCentreY - rirazo::roseRadius * 1.3f) << p.x << ", " << p.y;
        EXPECT_LT(p.y, rirazo::roseCentreY + rirazo::roseRadius * 2.2f) << p.x << ", " << p.y;
    }
}

TEST_F(RirazoSceneGLTest, TheSunsShadowIsLeftOutWithoutShadowLights)
{
    for (bool withoutShadowLights : {true, false}) {
        Ref<Rirazo> rirazo = built(withoutShadowLights);
        ASSERT_TRUE(rirazo->scene);
        EXPECT_EQ(nodesOf<DirectionalLight>(*rirazo->scene).size(), 1u) << withoutShadowLights;
        EXPECT_EQ(rirazo->shadowCount, withoutShadowLights ? 0 : 1) << withoutShadowLights;
    }
}

// The wheels and the tubes throw the sun's shadow on the bed and the banks.
TEST_F(RirazoSceneGLTest, TheSunsMapHoldsTheCastersAndDarkensWhatLiesBehindThem)
{
    Ref<Rirazo> rirazo = built(false);
    ASSERT_EQ(rirazo->shadowCount, 1);
    expectTheShadowFalls(*rirazo, 215);
}

TEST_F(RirazoSceneGLTest, TheRoseIsStillBeforeBeat224)
{
    Ref<Rirazo> rirazo = built();
    ASSERT_TRUE(rirazo->roseParticles);
    const std::vector<Particle> start = rirazo->roseParticles->particles;
    auto unchanged = [&] {
        const std::vector<Particle>& now = rirazo->roseParticles->particles;
        return std::memcmp(now.data(), start.data(), start.size() * sizeof(Particle)) == 0;
    };
    for (float beat : {200.0f, 223.9f}) {
        showFrame(*rirazo, beat);
        EXPECT_TRUE(unchanged()) << beat;
    }
    showFrame(*rirazo, 224);
    EXPECT_FALSE(unchanged());
}

// A texture's level-0 texels, RGBA.
std::vector<uint8_t> texels(const Texture& texture)
{
    int32_t width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> rgba(size_t(width * height * 4));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return rgba;
}

// The share of a texture's level-0 texels close to `colour`.
float shareOf(const Texture& texture, const uint8_t colour[3])
{
    const std::vector<uint8_t> rgba = texels(texture);
    int32_t close = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        close += std::abs(rgba[i] - colour[0]) + std::abs(rgba[i + 1] - colour[1]) + std::abs(rgba[i + 2] - colour[2]) < 24;
    return float(close) / float(rgba.size() / 4);
}

// Whatever the feedback texture held before the scene (here a loud magenta) must not
// reach the river: the first flow starts from the painting.
TEST_F(RirazoSceneGLTest, TheFlowStartsFromThePaintingNotFromWhatTheTextureHeld)
{
    Ref<Rirazo> rirazo = built();
    ASSERT_TRUE(rirazo->feedback);
    const int32_t w = rirazo->feedback->width, h = rirazo->feedback->height;
    ASSERT_GT(w, 0);
    const uint8_t magenta[3] = {255, 0, 255};
    std::vector<uint8_t> loud(size_t(w * h * 4));
    for (size_t i = 0; i < loud.size(); i += 4)
        std::memcpy(&loud[i], magenta, 3), loud[i + 3] = 255;
    rirazo->feedback->bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, loud.data());
    rirazo->feedback->unbind();
    ASSERT_GT(shareOf(*rirazo->feedback, magenta), 0.99f);

    for (float beat : {192.0f, 192.05f}) {
        showFrame(*rirazo, beat);
        EXPECT_EQ(shareOf(*rirazo->feedback, magenta), 0) << beat;
    }
}

// The share of a texture's level-0 texels that show the painting's rose red.
float roseRedShare(const Texture& texture)
{
    const std::vector<uint8_t> rgba = texels(texture);
    int32_t red = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        red += rgba[i] > 110 && rgba[i] > rgba[i + 1] + 50 && rgba[i] > rgba[i + 2] + 50;
    return float(red) / float(rgba.size() / 4);
}

// Four seconds of frames (30 a second) from the scene's start: the flowing painting keeps
// its roses rather than smearing them into the water's blue, and it keeps moving.
TEST_F(RirazoSceneGLTest, ThePaintingKeepsItsRosesWhileItFlows)
{
    Ref<Rirazo> rirazo = built();
    const Ref<Texture> painting = TextureRegistry::instance().find(rirazo::paintingTexture);
    ASSERT_TRUE(painting && rirazo->feedback);
    const float painted = roseRedShare(*painting);
    ASSERT_GT(painted, 0.1f);
    const float frameBeats = 140.0f / 60 / 30;
    std::vector<uint8_t> before;
    for (int frame = 0; frame <= 120; ++frame) {
        showFrame(*rirazo, rirazoRange.start + float(frame) * frameBeats);
        if (frame == 110)
            before = texels(*rirazo->feedback);
    }
    EXPECT_GT(roseRedShare(*rirazo->feedback), painted * 0.6f) << "the painting was " << painted;
    const std::vector<uint8_t> after = texels(*rirazo->feedback);
    ASSERT_EQ(after.size(), before.size());
    double moved = 0;
    for (size_t i = 0; i < after.size(); ++i)
        moved += std::abs(int(after[i]) - int(before[i]));
    EXPECT_GT(moved / double(after.size()), 0.3) << "a third of a second of flow changed nothing";
}

// The G-buffer's normals and depths are finite at stills across the scene (tubes,
// wheels, the breaking tetrahedron and the rose running), and the picture is not black.
TEST_F(RirazoSceneGLTest, FramesHaveNoNaNsAndShowTheRiver)
{
    Ref<Rirazo> rirazo = built();
    for (float beat : {200.0f, 230.0f, 255.0f}) {
        for (float b = beat - 1; b < beat; b += 0.25f)
            rirazo->update(b);
        showFrame(*rirazo, beat);
        const std::vector<float> normalDepth = readNormalDepth();
        const auto bad = std::count_if(normalDepth.begin(), normalDepth.end(), [](float v) { return !std::isfinite(v); });
        EXPECT_EQ(bad, 0) << "beat " << beat;
        EXPECT_GT(meanWindowBrightness(), 10) << "beat " << beat;
    }
}

// ---------------------------------------------------------------- bad input

// A data folder of our own, with a textures folder.
struct RirazoInputGLTest : SceneInputGLTest {
    void SetUp() override
    {
        SceneInputGLTest::SetUp();
        std::filesystem::create_directories(folder() / "data" / "textures");
    }
    // An 8 x 8 grey height picture, background (200) with `shape` pixels at 0.
    void writeHeights(std::initializer_list<std::pair<int, int>> shape)
    {
        std::vector<uint8_t> rows(64, 200);
        for (const auto& [x, y] : shape)
            rows[size_t(x + y * 8)] = 0;
        writeFile(scratch.file(std::string("data/textures/") + rirazo::roseHeightTexture),
                  encodePng(PngSpec(8, 8, 8, 0, rows)));
    }
};

TEST_F(RirazoInputGLTest, AMissingOrShapelessPictureOrAMissingOrShortSceneFileEndsTheBuildWithOneLine)
{
    const std::string picture = std::string("data/textures/") + rirazo::roseHeightTexture;
    const std::string sceneFile = std::string("data/scenes/") + rirazo::sceneFile;
    struct Case {
        const char* what;
        void (*prepare)(RirazoInputGLTest&);
        std::string message;
    };
    const Case cases[] = {
        {"no picture", [](RirazoInputGLTest&) {}, "Rirazo: cannot read the height picture " + picture},
        {"no shape", [](RirazoInputGLTest& t) { t.writeHeights({}); },
         "Rirazo: the height picture " + picture + " has no shape"},
        {"a lone pixel is no shape", [](RirazoInputGLTest& t) { t.writeHeights({{4, 4}}); },
         "Rirazo: the height picture " + picture + " has no shape"},
        {"no scene file", [](RirazoInputGLTest& t) { t.writeHeights({{3, 3}, {4, 3}, {3, 4}, {4, 4}}); },
         "Rirazo: cannot read the scene file " + sceneFile},
        {"a short scene file", [](RirazoInputGLTest& t) { writeShortSceneFile(rirazo::sceneFile, t.scratch.path(), 3); },
         "Rirazo: " + sceneFile + " has 3 items; the scene needs " + std::to_string(rirazo::itemCount)},
    };
    for (const Case& c : cases) {
        c.prepare(*this);
        const std::string printed = refusedBuild<Rirazo>();
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << ": " << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.what << ": " << printed;
        EXPECT_TRUE(startupFailed()) << c.what;
    }
}

} // namespace
