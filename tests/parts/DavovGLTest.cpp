// Davov on a headless context, built from the generated data folder as the show loads it:
// the graph (a shadow-casting sun only where the GPU is NVIDIA's), the credits drawn into
// "TempBuffer", frames free of NaNs with the particles and the rain on, and a missing
// font or a short scene file refused with one line naming it.
#include "parts/Davov.h"
#include "parts/DavovEffects.h"

#include "assets/ResourceRegistry.h"
#include "content/show/Davov.h"
#include "platform/StartupFailure.h"
#include "scene/Model.h"
#include "tests/parts/ShadowProbe.h"
#include "tests/support/GLReadback.h"
#include "tests/support/ShowData.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

template <class T>
int32_t countOf(const Scene& scene)
{
    return int32_t(nodesOf<T>(scene).size());
}

int32_t countNodes(const Scene& scene, const std::function<bool(Node&)>& test)
{
    return int32_t(nodesWhere(scene, test).size());
}

struct DavovGLTest : ShowSceneGLTest {
    Ref<Davov> built(bool withoutShadowLights) { return ShowSceneGLTest::built<Davov>(withoutShadowLights); }
};

TEST_F(DavovGLTest, BuildsTheGraphTheSceneFileDescribes)
{
    Ref<Davov> davov = built(true);
    ASSERT_TRUE(davov->scene);
    EXPECT_EQ(davov->compositeIndex, 3) << "ambient occlusion and glow: blit_glow_ssao";
    EXPECT_TRUE(davov->look.particles);
    const Ref<Camera> eye = davov->camera();
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->controllers.size(), 2u) << "the scene file's camera and the pulse";

    const Scene& scene = *davov->scene;
    EXPECT_EQ(countOf<DavovWormModel>(scene), davov::tubeItems.count());
    EXPECT_EQ(countOf<DavovSpiralModel>(scene), davov::tubeItems.count());
    // Two echoes on each of the four heads.
    const int32_t echoes = countNodes(scene, [](Node& n) {
        return dynamic_cast<SubModel*>(&n) && n.transform.position.y == 10 && n.transform.scale.x == 0.9f;
    });
    EXPECT_EQ(echoes, 2 * 4);
    // Series 1-4 are mirrored (17 quads each: the ninth step right ends them), series 5
    // has 12 quads.
    EXPECT_EQ(countNodes(scene,
                         [](Node& n) {
                             for (const Ref<Controller>& c : n.controllers)
                                 if (dynamic_cast<DavovQuadsController*>(c.get()))
                                     return true;
                             return false;
                         }),
              4 * 17 * 2 + 12);
    // The ambient light and the five lamps, each fading out.
    EXPECT_EQ(davov->lights.size(), 1u + 5u);
    for (const Ref<Light>& light : davov->lights) {
        ASSERT_EQ(light->controllers.size(), 1u);
        EXPECT_TRUE(dynamic_cast<DavovLightController*>(light->controllers[0].get()));
    }
    for (const Ref<ParticleSystem>& stream : davov->spiralParticles)
        ASSERT_TRUE(stream);
    EXPECT_EQ(davov->spiralParticles[davov::busiestTubeItem - davov::tubeItems.first]->particles.size(), 4096u);
    EXPECT_EQ(davov->spiralParticles[0]->particles.size(), 1536u);
    ASSERT_TRUE(davov->rain);
    EXPECT_EQ(davov->rain->particles.size(), 8192u);
}

TEST_F(DavovGLTest, TheShadowCastingSunIsLeftOutWithoutShadowLights)
{
    for (bool withoutShadowLights : {true, false}) {
        Ref<Davov> davov = built(withoutShadowLights);
        ASSERT_TRUE(davov->scene);
        const int32_t suns = countOf<DirectionalLight>(*davov->scene);
        EXPECT_EQ(suns, withoutShadowLights ? 0 : 1) << withoutShadowLights;
        EXPECT_EQ(davov->shadowCount, withoutShadowLights ? 0 : 1) << withoutShadowLights;
    }
}

// The ruins, figures and tubes throw the overhead sun's shadow on the snow.
TEST_F(DavovGLTest, TheSunsMapHoldsTheCastersAndDarkensWhatLiesBehindThem)
{
    Ref<Davov> davov = built(false);
    ASSERT_EQ(davov->shadowCount, 1);
    expectTheShadowFalls(*davov, 420);
}

// The credits texture at a beat: how many of its texels the text lit.
int32_t litCreditTexels(const Davov& davov)
{
    const Ref<Framebuffer>& target = davov.textTarget;
    const std::vector<uint8_t> rgba = attachmentPixels(*target, 0, target->width, target->height);
    int32_t lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        lit += rgba[i + 2] > 64;
    return lit;
}

TEST_F(DavovGLTest, TheCreditsAreDrawnOnlyWhileALineIsOnTheTexture)
{
    Ref<Davov> davov = built(true);
    ASSERT_TRUE(davov->textTarget);
    RenderContext context = ShowDataEnvironment::device;
    davov->drawCredits(context, 504);
    EXPECT_EQ(litCreditTexels(*davov), 0) << "before the first line";
    davov->drawCredits(context, 520);
    EXPECT_GT(litCreditTexels(*davov), 0);
    EXPECT_EQ(context->framebuffer(), Ref<Framebuffer>()) << "the pass ends on the window";
}

// The G-buffer's normals and depths are finite at stills across the scene (streams,
// quads, rain and credits running), and the picture is not black.
TEST_F(DavovGLTest, FramesHaveNoNaNsAndShowTheRuins)
{
    Ref<Davov> davov = built(true);
    for (float beat : {402.0f, 450.0f, 520.0f}) {
        for (float b = beat - 1; b < beat; b += 0.25f)
            davov->update(b);
        showFrame(*davov, beat);
        const std::vector<float> normalDepth = readNormalDepth();
        int32_t bad = 0;
        for (float v : normalDepth)
            bad += !std::isfinite(v);
        EXPECT_EQ(bad, 0) << "beat " << beat;

        EXPECT_GT(meanWindowBrightness(), 10) << "beat " << beat;
    }
}

// A data folder of our own beside the build's, with a fonts folder.
struct DavovInputGLTest : SceneInputGLTest {
    void SetUp() override
    {
        SceneInputGLTest::SetUp();
        std::filesystem::create_directories(folder() / "data" / "fonts");
    }
};

TEST_F(DavovInputGLTest, AMissingFontOrAShortSceneFileEndsTheBuildWithOneLine)
{
    const std::filesystem::path data = std::filesystem::path(LYN_BUILD_DIR) / "data";
    const std::string fontMessage = refusedBuild<Davov>();
    EXPECT_NE(fontMessage.find("Davov: cannot load the font data/fonts/Old_Script.ttf"), std::string::npos)
        << fontMessage;
    EXPECT_TRUE(startupFailed());

    std::filesystem::copy_file(data / "fonts" / "Old_Script.ttf", folder() / "data" / "fonts" / "Old_Script.ttf");
    // The scene file cut after its first items: far fewer than the build picks.
    writeShortSceneFile(davov::sceneFile, folder(), 3);
    const std::string shortMessage = refusedBuild<Davov>();
    EXPECT_NE(shortMessage.find("data/scenes/davov.lws has 3 items; the scene needs " +
                                std::to_string(davov::itemCount)),
              std::string::npos)
        << shortMessage;
    EXPECT_EQ(std::count(shortMessage.begin(), shortMessage.end(), '\n'), 1) << shortMessage;
}

} // namespace
