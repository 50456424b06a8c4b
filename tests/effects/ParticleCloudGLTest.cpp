// Particle clouds on a real headless context with hand-written stand-ins for the show's
// programs: an 8 x 4 capture target, a quad over its left half (16 texels), a copy pass
// that keeps covered texels, and an update pass that moves particles by
// direction * deltaTime and keeps those left of x = 0.
#include "CloudPrograms.h"
#include "GLHelpers.h"
#include "assets/ResourceRegistry.h"
#include "effects/ParticleCloud.h"
#include "render/GLTrace.h"
#include "tests/support/GLContext.h"
#include "tests/support/GLReadback.h"

#include <vector>

namespace {

using namespace cloudPrograms;

constexpr int width = 8, height = 4;

struct ParticleCloudGLTest : GLTest {
    void SetUp() override
    {
        GLTest::SetUp();
        device = new Device;
        target = cloudCaptureTarget(width, height);
        ProgramRegistry::instance().add("copy_tex_to_vbo", linkedProgram(copyVertex, "", keepCovered, true));
        update = linkedProgram(updateVertex, "", keepLeft, true);
    }
    void TearDown() override
    {
        device->reset();
        device->bindWindowFramebuffer(64, 64);
        ProgramRegistry::destroyInstance();
        GLTest::TearDown();
    }

    Ref<ParticleCloud> newCloud()
    {
        Ref<ParticleCloud> cloud(new ParticleCloud);
        EXPECT_TRUE(cloud->init(target, target->attachments[0].texture, nullptr));
        return cloud;
    }

    // Draws a quad over the left half of the capture target and spawns from it.
    void captureLeftHalf(ParticleCloud& cloud)
    {
        cloud.beginCapture(device);
        device->useProgram(linkedProgram(captureVertex, captureFragment));
        device->bindVertexBuffer(clipQuad(-1, 0));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        cloud.spawnFromCapture(64, 64);
    }

    Ref<Device> device;
    Ref<Framebuffer> target;
    Ref<Program> update;
};

} // namespace

TEST(CloudGrid, CoordinatesAreDividedByTheWidth)
{
    std::vector<float> grid(3 * 2 * 2);
    fillCloudGrid(grid.data(), 3, 2);
    EXPECT_EQ(grid, (std::vector<float>{0, 0, 1 / 3.0f, 0, 2 / 3.0f, 0, 0, 1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 2 / 3.0f,
                                        1 / 3.0f}));
}

TEST_F(ParticleCloudGLTest, InitFillsBothBuffersWithEmptyParticles)
{
    Ref<ParticleCloud> cloud = newCloud();
    EXPECT_EQ(cloud->capacity, width * height);
    EXPECT_EQ(cloud->current, 0);
    for (int slot = 0; slot < 2; ++slot) {
        std::vector<float> particles = bufferFloats(*cloud->vertexBuffers[slot]);
        ASSERT_EQ(particles.size(), size_t(4 * width * height));
        for (size_t i = 0; i < particles.size(); i += 4)
            ASSERT_EQ(std::vector<float>(particles.begin() + i, particles.begin() + i + 4),
                      (std::vector<float>{0, 0, 0, -1}));
        EXPECT_EQ(cloud->vertexBuffers[slot]->stride, 16);
        ASSERT_TRUE(cloud->queries[slot]);
        EXPECT_FALSE(cloud->queries[slot]->pending);
        EXPECT_EQ(cloud->liveCounts[slot], 0);
    }
    std::vector<float> grid(2 * width * height);
    fillCloudGrid(grid.data(), width, height);
    EXPECT_EQ(bufferFloats(*cloud->gridBuffer), grid);
    EXPECT_EQ(cloud->liveCount(), 0); // no pass has run
}

TEST_F(ParticleCloudGLTest, SpawnTurnsCoveredTexelsIntoParticles)
{
    Ref<ParticleCloud> cloud = newCloud();
    captureLeftHalf(*cloud);
    EXPECT_EQ(device->framebuffer(), Ref<Framebuffer>()); // back on the window
    EXPECT_EQ(cloud->liveCount(), 16);

    std::vector<float> particles = bufferFloats(*cloud->vertexBuffers[0]);
    for (int k = 0; k < 16; ++k) {
        int row = k / 4, column = k % 4;
        EXPECT_FLOAT_EQ(particles[4 * k], (column + 0.5f) / 4 - 1) << "particle " << k;
        EXPECT_FLOAT_EQ(particles[4 * k + 1], (row + 0.5f) / 2 - 1) << "particle " << k;
        EXPECT_EQ(particles[4 * k + 3], 1.0f);
    }
    EXPECT_EQ(particles[4 * 16 + 3], -1.0f); // the rest stays empty
}

TEST_F(ParticleCloudGLTest, StepsMoveSurvivorsIntoTheOtherBuffer)
{
    Ref<ParticleCloud> cloud = newCloud();
    captureLeftHalf(*cloud);
    ASSERT_EQ(cloud->liveCount(), 16);

    cloud->step(update, 0.5f, {1, 0, 0}); // columns 0 and 1 stay left of x = 0
    EXPECT_EQ(cloud->current, 1);
    EXPECT_EQ(cloud->liveCount(), 8);
    std::vector<float> moved = bufferFloats(*cloud->vertexBuffers[1]);
    EXPECT_FLOAT_EQ(moved[0], -0.375f);
    EXPECT_FLOAT_EQ(moved[4], -0.125f);

    cloud->step(update, 1.0f, {1, 0, 0}); // nothing survives
    EXPECT_EQ(cloud->current, 0);
    EXPECT_EQ(cloud->liveCount(), 0);

    // Nothing alive: the index flips without a pass, and the count is read from that
    // buffer's query, which still holds its last pass's result.
    cloud->step(update, 1.0f, {1, 0, 0});
    EXPECT_EQ(cloud->current, 1);
    EXPECT_EQ(cloud->liveCount(), 8);
}

TEST_F(ParticleCloudGLTest, StepWithoutAReadCountOnlyFlips)
{
    Ref<ParticleCloud> cloud = newCloud();
    captureLeftHalf(*cloud);
    GLTrace trace;
    cloud->step(update, 0.5f, {1, 0, 0}); // the spawn's count was never read
    EXPECT_EQ(cloud->current, 1);
    EXPECT_TRUE(trace.named("glDrawArrays").empty());
}

TEST_F(ParticleCloudGLTest, NodeDrawsLiveParticlesAndSwitchesOffWhenNoneAreLeft)
{
    Ref<ParticleCloud> cloud = newCloud();
    captureLeftHalf(*cloud);
    Ref<ParticleCloudNode> node(new ParticleCloudNode(cloud));
    device->useProgram(pointProgram("vec4"));
    {
        GLTrace trace;
        node->draw(device, 0.0f);
        EXPECT_EQ(trace.named("glDrawArrays"), (std::vector<GLCall>{{"glDrawArrays", {GL_POINTS, 0, 16}}}));
    }
    EXPECT_EQ(node->enabled, 1);
    EXPECT_EQ(device->vertexBuffer(), cloud->vertexBuffers[0]);

    cloud->step(update, 2.0f, {1, 0, 0});
    {
        GLTrace trace;
        node->draw(device, 0.0f);
        EXPECT_TRUE(trace.named("glDrawArrays").empty());
    }
    EXPECT_EQ(node->enabled, 0);
}

TEST_F(ParticleCloudGLTest, CloudsShareOneGrid)
{
    Ref<ParticleCloud> first = newCloud();
    Ref<ParticleCloud> second = newCloud();
    ASSERT_EQ(first->gridBuffer, second->gridBuffer);
    Ref<VertexBuffer> grid = first->gridBuffer;
    EXPECT_EQ(grid->refCount(), 4); // process-wide, two clouds, and this test

    first.reset();
    EXPECT_EQ(grid->refCount(), 3); // the other cloud keeps it
    grid.reset();
    second.reset(); // the last cloud lets it go

    Ref<ParticleCloud> third = newCloud();
    EXPECT_EQ(third->gridBuffer->refCount(), 2);

    // Every cloud must capture at the size the grid was built for.
    Ref<ParticleCloud> other(new ParticleCloud);
    Ref<Framebuffer> square = cloudCaptureTarget(4, 4);
    EXPECT_FALSE(other->init(square, square->attachments[0].texture, nullptr));
    EXPECT_FALSE(other->gridBuffer);
}
