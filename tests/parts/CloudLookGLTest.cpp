// The show's cloud programs end to end on a small capture: the Intro's capture, copy,
// update and draw turn a quad of one colour into particles that show that colour where
// the quad was, no brighter, and nothing elsewhere; resting a few steps keeps them there.
// (Each capture texel used to become a sprite of a fixed glow, added dozens deep: a
// white blob in the shape of the capture's whole lens.)
#include "../effects/GLHelpers.h"

#include "assets/ImageLoaders.h"
#include "assets/ResourceRegistry.h"
#include "effects/ParticleCloud.h"
#include "render/Device.h"
#include "render/Uniform.h"
#include "tests/content/ShowPrograms.h"
#include "tests/support/GLContext.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int size = 64;
// The source's colour; the quad covers x in [-0.5, 0.5], y in [-1, 1] of the capture.
constexpr std::array<float, 3> ink = {0.8f, 0.4f, 0.2f};

Ref<Program> showProgram(const char* name, int list)
{
    std::string diagnostics;
    Ref<Program> program = buildProgram(name, list, diagnostics);
    EXPECT_TRUE(program) << diagnostics;
    return program;
}

void setMatrix(const Program& program, const char* name, const std::array<float, 16>& columns)
{
    glUniformMatrix4fv(glGetUniformLocation(program.glName, name), 1, GL_FALSE, columns.data());
}

constexpr std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The quad 4 units ahead of the eye (z 0.5 - 4.5), 16 pixels a unit on a 64-pixel target.
constexpr std::array<float, 16> fourAhead = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -4.5f, 1};
constexpr std::array<float, 16> lens = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.02f, -1, 0, 0, -0.2f, 0};

struct Picture {
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[size_t(y * size + x) * 4]; }
};

class CloudLook : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        device = new Device;
        ProgramRegistry::instance().add("copy_tex_to_vbo", showProgram("copy_tex_to_vbo", 1));
        target = cloudCaptureTarget(size, size);
        cloud = new ParticleCloud;
        ASSERT_TRUE(cloud->init(target, target->attachments[0].texture, target->attachments[0].texture));
        picture = new Framebuffer;
        Ref<Texture2D> colour(new Texture2D);
        colour->create(size, size, TextureFormat::RGBA8);
        picture->width = picture->height = size;
        picture->attach(0, colour);
        ASSERT_TRUE(picture->build());
    }
    void TearDown() override
    {
        device->reset();
        device->bindWindowFramebuffer(size, size);
        ProgramRegistry::destroyInstance();
        GLTest::TearDown();
    }

    void capture()
    {
        const Ref<Program> program = showProgram("object_to_fbo", 2);
        Ref<Texture2D> paper(new Texture2D);
        paper->create(1, 1, TextureFormat::RGBA8);
        const uint8_t texel[4] = {uint8_t(ink[0] * 255), uint8_t(ink[1] * 255), uint8_t(ink[2] * 255), 255};
        paper->bind();
        paper->upload(texel);
        cloud->beginCapture(device);
        device->useProgram(program);
        setMatrix(*program, "ModelViewMatrix", identity);
        setMatrix(*program, "ProjectionMatrix", identity);
        Ref<SamplerSet> samplers(new SamplerSet);
        samplers->add(paper, 0);
        device->bindSamplerSet(samplers);
        device->bindVertexBuffer(clipQuad(-0.5f, 0.5f));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        cloud->spawnFromCapture(size, size);
    }

    Picture draw()
    {
        const Ref<Program> program = showProgram("pcloud_draw", 2);
        PNGLoader loader;
        const Ref<Texture> sprite = refCast<Texture>(loader.loadFromFile(LYN_DATA_DIR "/textures/pointlight.png"));
        device->bindFramebuffer(picture);
        const float black[4] = {0, 0, 0, 0};
        glClearBufferfv(GL_COLOR, 0, black);
        device->applyBlendState(BlendState::preset(BlendPreset::Add)); // the Intro's: One, One
        device->useProgram(program);
        setMatrix(*program, "ModelViewMatrix", fourAhead);
        setMatrix(*program, "ProjectionMatrix", lens);
        setUniform(*program, "viewport", {1.0f / size, 1.0f / size});
        setUniform(*program, "color", {1, 1, 1, 1});
        Ref<SamplerSet> samplers(new SamplerSet);
        samplers->add(sprite, 0);
        device->bindSamplerSet(samplers);
        glEnable(GL_PROGRAM_POINT_SIZE);
        ParticleCloudNode(cloud).draw(device, 0);
        glDisable(GL_PROGRAM_POINT_SIZE);
        Picture p;
        p.rgba.resize(size_t(size * size) * 4);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        device->applyBlendState(BlendState{});
        return p;
    }

    // Where the quad lies on the picture, x in [24, 40), y in [16, 48), and how far
    // around it a sprite reaches.
    static bool onQuad(int x, int y, int margin) { return x >= 24 - margin && x < 40 + margin && y >= 16 - margin && y < 48 + margin; }

    static void expectTheQuadInItsColour(const Picture& p)
    {
        double sum[3] = {0, 0, 0};
        int white = 0, astray = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t* c = p.at(x, y);
                white += std::min({c[0], c[1], c[2]}) >= 250;
                if (!onQuad(x, y, 3))
                    astray += c[0] + c[1] + c[2] > 0;
                else if (onQuad(x, y, 0))
                    for (int i = 0; i < 3; ++i)
                        sum[i] += c[i] / 255.0 / (16 * 32);
            }
        EXPECT_EQ(white, 0) << "white-hot pixels";
        EXPECT_EQ(astray, 0) << "lit pixels away from the source";
        EXPECT_GT(sum[0], 0.3 * ink[0]) << "the quad is hardly covered";
        EXPECT_LT(sum[0], 1.2 * ink[0]) << "brighter than its source";
        EXPECT_NEAR(sum[1] / sum[0], ink[1] / ink[0], 0.1) << "not the source's colour";
        EXPECT_NEAR(sum[2] / sum[0], ink[2] / ink[0], 0.1) << "not the source's colour";
    }

    Ref<Device> device;
    Ref<Framebuffer> target, picture;
    Ref<ParticleCloud> cloud;
};

TEST_F(CloudLook, AQuadDissolvesIntoParticlesOfItsColourWhereItWas)
{
    capture();
    ASSERT_GT(cloud->liveCount(), 0);
    EXPECT_LT(cloud->liveCount(), size * size / 8) << "every capture texel became a particle";
    expectTheQuadInItsColour(draw());

    // A few frames of resting: the cloud keeps its place and its colours.
    const Ref<Program> update = showProgram("pcloud_update", 1);
    for (int i = 0; i < 4; ++i)
        cloud->step(update, 0.1f, {0.5f, 0.5f, 0});
    expectTheQuadInItsColour(draw());
}

} // namespace
