// Cloud bursts on a headless context, with the effects tests' stand-in cloud programs and
// an 8 x 4 capture target. The tiny scene: a program node whose program would leave
// nothing to spawn, a sampler node binding a transparent texture, and under them the
// source (a quad over the left half, pass mask 0x80000000) and a neighbour over the right
// half (pass mask 1) that a capture must leave out. The capture program keeps a texel
// when its "noise" texture is opaque and its "alpha" is 1. Last, the show's own capture
// programs against the programs that draw their sources.
#include "../effects/CloudPrograms.h"
#include "../effects/GLHelpers.h"
#include "parts/CloudSlots.h"

#include "assets/ResourceRegistry.h"
#include "render/GLTrace.h"
#include "render/State.h"
#include "render/Uniform.h"
#include "scene/Group.h"
#include "scene/Scalar.h"
#include "tests/content/ShowPrograms.h"
#include "tests/support/GLContext.h"
#include "tests/support/GLReadback.h"
#include "tests/support/LitScene.h"

#include <string>
#include <vector>

namespace {

using namespace cloudPrograms;

constexpr int32_t windowSize = 64;
constexpr int32_t sourceMask = int32_t(0x80000000);

const char* const textureCapture =
    "uniform sampler2D noise; uniform float alpha; in vec3 place; out vec4 colour;\n"
    "void main() { colour = vec4(place, texture(noise, vec2(0.5)).a * alpha - 0.5); }\n";
const char* const emptyCapture = "out vec4 colour; void main() { colour = vec4(0.0, 0.0, 0.0, -1.0); }\n";

Ref<Texture> pixel(uint8_t alpha)
{
    Ref<Texture2D> texture(new Texture2D);
    texture->create(1, 1, TextureFormat::RGBA8);
    const uint8_t rgba[4] = {255, 255, 255, alpha};
    texture->bind();
    texture->upload(rgba);
    texture->unbind();
    return texture;
}

Ref<SamplerSet> unitZero(const Ref<Texture>& texture)
{
    Ref<SamplerSet> set(new SamplerSet);
    set->add(texture, 0);
    return set;
}

class Quad : public Drawable {
public:
    Quad(float left, float right, int32_t mask) : corners(clipQuad(left, right)) { passMask = mask; }
    void draw(const Ref<Device>& device, float) override
    {
        device->bindVertexBuffer(corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    Ref<VertexBuffer> corners;
};

struct CloudBurstsGLTest : GLTest {
    void SetUp() override
    {
        GLTest::SetUp();
        device = new Device;
        Ref<Framebuffer> target = cloudCaptureTarget(8, 4);
        FramebufferRegistry::instance().add("pcloudBuffer", target);
        TextureRegistry::instance().add("pcloud_buffer", target->attachments[0].texture);
        TextureRegistry::instance().add("pcloud_color", pixel(255));
        ProgramRegistry::instance().add("copy_tex_to_vbo", linkedProgram(copyVertex, "", keepCovered, true));

        Ref<Node> root(new Group);
        root->passMask = -1;
        Ref<ProgramNode> program(new ProgramNode(linkedProgram(captureVertex, emptyCapture), false));
        program->passMask = -1;
        appendChild(root, program);
        Ref<SamplerSetNode> transparent(new SamplerSetNode(unitZero(pixel(0))));
        transparent->passMask = -1;
        appendChild(program, transparent);
        source = new Quad(-1, 0, sourceMask);
        source->transform.flags = TransformFlag::Translation;
        source->transform.position = {5, 0, 0};
        source->update(0);
        appendChild(transparent, source);
        appendChild(transparent, Ref<Node>(new Quad(0, 1, 1)));
        scene = new Scene;
        scene->root = root;
        stateSet = new StateSet;

        capture.program = linkedProgram(captureVertex, textureCapture);
        capture.samplers = unitZero(pixel(255));
        capture.lockSamplers = true;
        capture.sourceMask = sourceMask;
        capture.camera = new Camera;
        capture.setUniforms = [](const Program& p, float) { setUniform(p, "alpha", {1}); };
    }
    void TearDown() override
    {
        device->reset();
        device->bindWindowFramebuffer(windowSize, windowSize);
        ProgramRegistry::destroyInstance();
        TextureRegistry::destroyInstance();
        FramebufferRegistry::destroyInstance();
        GLTest::TearDown();
    }

    // Two slots, 2-beat bursts, one event (number 3, so mask 8) at beat 1 drifting +x.
    Ref<CloudBursts> bursts()
    {
        CloudRules rules;
        rules.slotCount = 2;
        rules.burstLength = 2;
        Ref<CloudBursts> made(new CloudBursts(rules, capture, linkedProgram(updateVertex, "", keepCovered, true)));
        EXPECT_TRUE(made->init());
        CloudEvent event;
        event.source = source;
        event.vector[0] = 1;
        event.time = 1;
        event.number = 3;
        made->schedule.events.push_back(event);
        return made;
    }

    void render(CloudBursts& clouds, float beat)
    {
        clouds.render(device, beat, *scene, stateSet, windowSize, windowSize);
    }

    Ref<Device> device;
    Ref<Node> source;
    Ref<Scene> scene;
    Ref<StateSet> stateSet;
    CloudCapture capture;
};

TEST_F(CloudBurstsGLTest, ABurstCapturesItsSourceStepsAndEnds)
{
    Ref<CloudBursts> clouds = bursts();
    CloudSlot& slot = clouds->schedule.slots[0];
    EXPECT_EQ(slot.cloud->capacity, 32);
    EXPECT_EQ(slot.node->enabled, 0);

    render(*clouds, 1);
    EXPECT_EQ(slot.node->enabled, 1);
    EXPECT_EQ(source->passMask, sourceMask) << "the scene's value again";
    EXPECT_EQ(slot.cloud->liveCount(), 16) << "the left half only, drawn by the capture program";
    EXPECT_EQ(slot.node->transform.world.at(0, 3), 5) << "the node stands where its source does";
    EXPECT_EQ(device->framebuffer(), Ref<Framebuffer>()) << "back on the window";
    EXPECT_TRUE(device->programSwitching);
    EXPECT_TRUE(device->samplerSwitching);
    EXPECT_EQ(clouds->schedule.slots[1].node->enabled, 0);

    render(*clouds, 2); // one beat along (1, 0)
    EXPECT_EQ(slot.cloud->liveCount(), 16);
    const std::vector<float> moved = bufferFloats(*slot.cloud->vertexBuffers[slot.cloud->current]);
    EXPECT_FLOAT_EQ(moved[0], -0.875f + 1);
    EXPECT_FLOAT_EQ(moved[1], -0.75f);
    EXPECT_EQ(slot.node->enabled, 1);

    render(*clouds, 3.5f); // past the end at beat 3
    EXPECT_EQ(slot.node->enabled, 0);
    EXPECT_FALSE(slot.running);
}

TEST_F(CloudBurstsGLTest, TheCaptureKeepsItsTexturesOnlyWhenSamplersAreLocked)
{
    struct Case {
        const char* what;
        bool lockSamplers, setAlpha;
        int32_t live;
    };
    const Case cases[] = {
        {"locked, with the hook's alpha", true, true, 16},
        {"the scene's transparent texture replaces the capture's", false, true, 0},
        {"no hook leaves alpha at 0", true, false, 0},
    };
    for (const Case& c : cases) {
        capture.program = linkedProgram(captureVertex, textureCapture); // uniforms stay with a program
        capture.lockSamplers = c.lockSamplers;
        if (!c.setAlpha)
            capture.setUniforms = nullptr;
        Ref<CloudBursts> clouds = bursts();
        render(*clouds, 1);
        EXPECT_EQ(clouds->schedule.slots[0].cloud->liveCount(), c.live) << c.what;
    }
}

TEST_F(CloudBurstsGLTest, TheDrawAfterLightingShowsEnabledNodesAtTheirPlace)
{
    Ref<CloudBursts> clouds = bursts();
    render(*clouds, 1);
    const Ref<Program> draw = linkedProgram(
        "in vec4 POSITION; uniform mat4 ModelViewMatrix;\n"
        "void main() { gl_Position = ModelViewMatrix * vec4(POSITION.xyz, 1.0); gl_PointSize = 1.0; }\n",
        "out vec4 colour; void main() { colour = vec4(1.0); }\n");
    Ref<LitScene> lit(new LitScene);
    // A quarter turn about y, then 10 back: the node's x = 5 ends up 15 in front of the eye.
    const Matrix4 view = Matrix4::translation({0, 0, -10}) * Matrix4::rotationY(pi / 2);

    GLTrace trace;
    clouds->drawAfterLighting(device, *lit, view, 1, draw, nullptr);
    EXPECT_EQ(trace.named("glDrawArrays"), (std::vector<GLCall>{{"glDrawArrays", {GL_POINTS, 0, 16}}}))
        << "slot 1 stays hidden";
    std::vector<std::string> pointSizeAround;
    for (const GLCall& call : trace.calls)
        if (call.name == "glDrawArrays" || call.args == std::vector<double>{GL_PROGRAM_POINT_SIZE})
            pointSizeAround.push_back(call.name);
    EXPECT_EQ(pointSizeAround, (std::vector<std::string>{"glEnable", "glDrawArrays", "glDisable"}));
    const std::vector<float> modelView = uniformFloats(*draw, "ModelViewMatrix", 16);
    EXPECT_NEAR(modelView[12], 0, 1e-5f) << "view x the node's world";
    EXPECT_NEAR(modelView[14], -15, 1e-5f);
    EXPECT_FALSE(device->blendCache().enable) << "blending is off again";
}

struct ShowCapturePrograms : GLTest {};

// A capture draws through the scene's program nodes with program changes locked out, so
// the walk computes the matrices the scene's program declares, not the capture's; the
// device adds only the projection pair and the texture matrix when the capture program
// becomes current. Whatever else a capture program reads would keep a stale value.
TEST_F(ShowCapturePrograms, ReadOnlyMatricesTheirSourcesProgramsProvide)
{
    struct Case {
        const char* capture;
        const char* source; // the program over the dissolving objects
        int list;
    };
    const Case cases[] = {
        {"object_to_fbo", "petal", 2},                   // the Intro's lettering
        {"object_to_fbo_2", "deferred_geometry_dot3", 2}, // Rudu's pieces and pole
        {"object_to_fbo_3", "harvester", 3},              // Viroduverer's harvester
    };
    const uint32_t fromTheDevice =
        1u << MatrixSlot::Projection | 1u << MatrixSlot::ProjectionInverse | 1u << MatrixSlot::Texture;
    for (const Case& c : cases) {
        std::string diagnostics;
        const Ref<Program> capture = buildProgram(c.capture, 2, diagnostics);
        const Ref<Program> source = buildProgram(c.source, c.list, diagnostics);
        ASSERT_TRUE(capture && source) << diagnostics;
        const uint32_t missing = capture->matrixMask & ~(source->matrixMask | fromTheDevice);
        EXPECT_EQ(missing, 0u) << c.capture << " reads matrices " << c.source << " leaves unset";
    }
}

} // namespace
