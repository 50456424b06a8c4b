// Diruv on a headless context: its tubes on a path of our own (hidden before the start,
// growing, complete after the end), then the whole scene built from the generated data
// folder as the show loads it: the graph the scene file describes, the head lights that
// stay dark until their tube starts, the cracks' "alpha" and frames free of NaNs.
#include "parts/Diruv.h"
#include "parts/DiruvWormModel.h"
#include "parts/Sky.h"

#include "assets/ResourceRegistry.h"
#include "content/show/Show.h"
#include "pipeline/DeferredMath.h"
#include "render/GL.h"
#include "scene/Model.h"
#include "scene/Scene.h"
#include "tests/support/Envelopes.h"
#include "tests/support/GLReadback.h"
#include "tests/support/ShowData.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DiruvGLTest : GLTest {
    void SetUp() override
    {
        GLTest::SetUp();
        ShowDataEnvironment::openDevice();
    }
};

// ---------------------------------------------------------------- one tube

// A straight path along x from beat 370 (x = 0) to 380 (x = 10).
ChannelArray straightPath()
{
    ChannelArray channels;
    channels[Channel::PositionX] = linearEnvelope(370, 0, 380, 10);
    channels[Channel::PositionY] = linearEnvelope(370, 1, 380, 1);
    channels[Channel::PositionZ] = linearEnvelope(370, -2, 380, -2);
    return channels;
}

TEST_F(DiruvGLTest, ATubeIsHiddenBeforeItsStartAndEmptyAtIt)
{
    Ref<DiruvWormModel> tube(new DiruvWormModel(straightPath(), 0.1f));
    EXPECT_FLOAT_EQ(tube->startBeat, 370);
    EXPECT_FLOAT_EQ(tube->endBeat, 380);
    EXPECT_EQ(tube->growthRule, &wormGrowth) << "Diruv's tubes never shrink";
    EXPECT_FLOAT_EQ(tube->worm->vRepeat, 128);

    tube->postUpdate(369.5f);
    EXPECT_EQ(tube->enabled, 0);
    tube->postUpdate(370);
    EXPECT_EQ(tube->enabled, 1);
    const Mesh& mesh = *tube->worm->meshes[tube->worm->currentMesh];
    EXPECT_EQ(mesh.bins[0].indexCount, 0) << "length 0 draws nothing";
}

TEST_F(DiruvGLTest, ATubeGrowsWithTheBeatAndStaysCompleteAfterItsEnd)
{
    Ref<DiruvWormModel> tube(new DiruvWormModel(straightPath(), 0.1f));
    const int32_t sides = 9;
    struct Case {
        float beat;
        int32_t rings; // 8 per beat of length
        float headX;
    };
    for (const Case& c : {Case{372, 16, 2}, Case{375.5f, 44, 5.5f}, Case{380, 80, 10}, Case{395, 80, 10}}) {
        tube->postUpdate(c.beat);
        ASSERT_EQ(tube->enabled, 1);
        const Mesh& mesh = *tube->worm->meshes[tube->worm->currentMesh];
        EXPECT_EQ(mesh.bins[0].indexCount, 6 * sides * c.rings) << c.beat;
        // Ring 0 is the head: its profile points sit around the path's point at the head.
        const std::vector<float> v = bufferFloats(*mesh.vertexBuffer);
        float meanX = 0, thickness = 0;
        for (int32_t i = 0; i < sides - 1; ++i)
            meanX += v[size_t(i) * 8] / float(sides - 1);
        EXPECT_NEAR(meanX, c.headX, 0.01f) << c.beat;
        const float radius = std::hypot(v[1] - 1, v[2] + 2);
        thickness = diruvThickness(c.headX + 370);
        EXPECT_NEAR(radius, 0.1f * thickness, 1e-4f) << "profile point 0 lies thickness * 0.1 off the path, " << c.beat;
    }
}

// ---------------------------------------------------------------- the scene

struct DiruvSceneGLTest : ShowSceneGLTest {
    void SetUp() override
    {
        ShowSceneGLTest::SetUp();
        diruv = built<Diruv>();
        ASSERT_FALSE(HasFailure());
    }
    Ref<Diruv> diruv;
};

TEST_F(DiruvSceneGLTest, BuildsTheGraphTheSceneFileDescribes)
{
    EXPECT_EQ(diruv->compositeIndex, 3) << "ambient occlusion and glow: blit_glow_ssao";
    EXPECT_FALSE(diruv->look.particles);
    const Ref<Camera> eye = diruv->camera();
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->transform.flags, 0x03);
    EXPECT_FLOAT_EQ(eye->fov, 45);
    EXPECT_FLOAT_EQ(eye->far, 256);

    // One ambient light, two per lamp item (17 to 24), one at each tube's head.
    EXPECT_EQ(diruv->lights.size(), 1u + 16u + 6u);
    const std::vector<DiruvWormModel*> tubes = nodesOf<DiruvWormModel>(*diruv->scene);
    ASSERT_EQ(tubes.size(), 6u);
    for (DiruvWormModel* tube : tubes) {
        ASSERT_TRUE(tube->firstChild);
        EXPECT_EQ(tube->firstChild->kind, NodeKind::Light + LightType::Point);
        EXPECT_GE(tube->startBeat, diruvRange.start);
        EXPECT_LE(tube->endBeat, diruvRange.end);
    }
    // The wall, the pieces of items 11-16, the dome, two iron parts and the floor.
    const std::vector<SubModel*> bins = nodesOf<SubModel>(*diruv->scene);
    EXPECT_EQ(bins.size(), 1u + 6u + 1u + 2u + 1u);
    int32_t turning = 0;
    for (SubModel* bin : bins)
        turning += bin->transform.flags == 0x0B;
    EXPECT_EQ(turning, 6) << "every piece on items 11-16 turns about its pivot";
}

TEST_F(DiruvSceneGLTest, AHeadLightStaysDarkUntilItsTubeStarts)
{
    const std::vector<DiruvWormModel*> tubes = nodesOf<DiruvWormModel>(*diruv->scene);
    ASSERT_FALSE(tubes.empty());
    DiruvWormModel& last = *tubes.back();
    const Light& head = static_cast<const Light&>(*last.firstChild);
    const Matrix4 view;
    const Matrix3 normal = viewNormalMatrix(view);

    diruv->update(last.startBeat - 0.5f);
    EXPECT_EQ(last.enabled, 0);
    EXPECT_FALSE(shownInWalk(head));
    EXPECT_FLOAT_EQ(lightVertex(head, view, normal).color.x, 0);

    diruv->update(last.startBeat + 1);
    EXPECT_EQ(last.enabled, 1);
    EXPECT_FLOAT_EQ(lightVertex(head, view, normal).color.x, 1);
    // The light rides at the head: the path's point at the beat.
    float thickness;
    const Vec3 at = last.worm->functor->evaluate(last.startBeat + 1, thickness);
    EXPECT_NEAR(head.transform.worldPosition.x, at.x, 1e-4f);
    EXPECT_NEAR(head.transform.worldPosition.y, at.y, 1e-4f);
    EXPECT_NEAR(head.transform.worldPosition.z, at.z, 1e-4f);
}

TEST_F(DiruvSceneGLTest, TheSkyIsACubeMappedSphereWithoutAShadow)
{
    const Ref<Texture>& cube = TextureRegistry::instance().find("skog_cubemap.dds");
    const Ref<ProgramNode> sky = makeSkyNode(cube);
    ASSERT_TRUE(sky);
    // A scene lets go of the tree's links to parents at its end, as it would in the show.
    Scene owner;
    owner.root = sky;
    EXPECT_EQ(sky->program, ProgramRegistry::instance().find("deferred_geometry_cubemap"));
    EXPECT_FALSE(sky->shadowProgram);
    const auto* samplers = dynamic_cast<const SamplerSetNode*>(sky->firstChild.get());
    ASSERT_TRUE(samplers);
    ASSERT_EQ(samplers->samplers->entries.size(), 1u);
    EXPECT_EQ(samplers->samplers->entries[0].texture, cube);
    EXPECT_EQ(samplers->samplers->entries[0].unit, sky->program->sampler("cubemap").unit);
    const auto* model = dynamic_cast<const SimpleModel*>(samplers->firstChild.get());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->mesh, MeshRegistry::instance().find("sky-1.rmsh"));
    EXPECT_TRUE(model->indexed);
    // Diruv's sky comes after both program nodes under the root.
    EXPECT_EQ(diruv->scene->root->firstChild->nextSibling->nextSibling->kind, NodeKind::State);
    EXPECT_EQ(static_cast<ProgramNode&>(*diruv->scene->root->firstChild->nextSibling->nextSibling).program, sky->program);
}

TEST_F(DiruvSceneGLTest, TheCracksAlphaFollowsTheBeat)
{
    const Ref<Program>& cracks = ProgramRegistry::instance().find("deferred_geometry_dot3_cracks");
    ASSERT_TRUE(cracks);
    const UniformInfo* alpha = cracks->findUniform("alpha");
    ASSERT_TRUE(alpha);
    for (auto [beat, expected] : {std::pair{372.0f, 0.5f}, std::pair{390.0f, -0.2f}}) {
        showFrame(*diruv, beat);
        EXPECT_NEAR(uniformFloats(*cracks, "alpha", 1)[0], expected, 1e-6f) << beat;
    }
}

// The G-buffer's normals and depths are finite everywhere at every still of the scene,
// every surface normal has unit length (or none: the sky), and the picture is not
// black.
TEST_F(DiruvSceneGLTest, FramesHaveNoNaNsAndShowTheHall)
{
    for (float beat : {369.0f, 372.0f, 376.0f, 382.0f, 388.0f, 394.0f, 399.0f}) {
        showFrame(*diruv, beat);
        const std::vector<float> normalDepth = readNormalDepth();
        int32_t bad = 0;
        for (size_t i = 0; i < normalDepth.size(); i += 4) {
            const float* p = &normalDepth[i];
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) || !std::isfinite(p[3])) {
                ++bad;
                continue;
            }
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (length > 0.5f && std::fabs(length - 1) > 0.01f)
                ++bad;
        }
        EXPECT_EQ(bad, 0) << "beat " << beat;

        EXPECT_GT(meanWindowBrightness(), 15) << "beat " << beat;
    }
}

} // namespace
