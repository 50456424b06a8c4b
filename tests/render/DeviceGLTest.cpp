// The device's record against a real driver: a new device makes GL hold what it records,
// clears write through whatever masks the record holds without changing them, and work
// on textures outside drawing leaves the units a sampler set bound alone.
#include "render/Device.h"
#include "tests/support/GLContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using DeviceGLTest = GLTest;

constexpr int32_t size = 4;

Ref<Texture2D> texture(TextureFormat format)
{
    Ref<Texture2D> t(new Texture2D);
    t->create(size, size, format);
    return t;
}

Ref<Framebuffer> colourDepthStencilTarget()
{
    Ref<Framebuffer> target(new Framebuffer);
    target->width = size;
    target->height = size;
    target->attach(0, texture(TextureFormat::RGBA8));
    target->attach(6, texture(TextureFormat::Depth24Stencil8));
    EXPECT_TRUE(target->build());
    return target;
}

GLint integer(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(DeviceGLTest, ANewDeviceBringsGLToItsRecordWhateverWasLeftBehind)
{
    // What a careless earlier user of the context might leave on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBlendEquation(GL_FUNC_SUBTRACT);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_CLAMP);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 3, 0x0F);
    glStencilMask(0x0F);
    glStencilOp(GL_ZERO, GL_INCR, GL_DECR);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glPointSize(5);
    Ref<Framebuffer> target = colourDepthStencilTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, target->name);

    Ref<Device> device(new Device);

    struct Expectation {
        const char* label;
        GLenum name;
        GLint value; // for a capability: 1 on, 0 off
        bool capability;
        GLint bits = ~0; // the bits compared
    };
    const Expectation expected[] = {
        {"blending", GL_BLEND, 0, true},
        {"blend source", GL_BLEND_SRC_RGB, GL_ZERO, false},
        {"blend destination", GL_BLEND_DST_RGB, GL_ZERO, false},
        {"blend source alpha", GL_BLEND_SRC_ALPHA, GL_ZERO, false},
        {"blend equation", GL_BLEND_EQUATION_RGB, GL_FUNC_ADD, false},
        {"depth test", GL_DEPTH_TEST, 0, true},
        {"depth function", GL_DEPTH_FUNC, GL_LESS, false},
        {"depth writes", GL_DEPTH_WRITEMASK, GL_TRUE, false},
        {"depth clamp", GL_DEPTH_CLAMP, 0, true},
        {"stencil test", GL_STENCIL_TEST, 0, true},
        {"stencil function", GL_STENCIL_FUNC, GL_ALWAYS, false},
        {"stencil reference", GL_STENCIL_REF, 0, false},
        // All ones, read as an integer the driver may clamp: the low byte covers the
        // stencil buffer's 8 bits.
        {"stencil compare mask", GL_STENCIL_VALUE_MASK, 0xFF, false, 0xFF},
        {"stencil write mask", GL_STENCIL_WRITEMASK, 0xFF, false, 0xFF},
        {"stencil fail", GL_STENCIL_FAIL, GL_KEEP, false},
        {"depth fail", GL_STENCIL_PASS_DEPTH_FAIL, GL_KEEP, false},
        {"both pass", GL_STENCIL_PASS_DEPTH_PASS, GL_KEEP, false},
        {"culling", GL_CULL_FACE, 1, true},
        {"culled face", GL_CULL_FACE_MODE, GL_BACK, false},
        {"front face", GL_FRONT_FACE, GL_CCW, false},
        {"scissor test", GL_SCISSOR_TEST, 0, true},
        {"polygon offset", GL_POLYGON_OFFSET_FILL, 0, true},
        {"offset factor", GL_POLYGON_OFFSET_FACTOR, 0, false},
        {"offset units", GL_POLYGON_OFFSET_UNITS, 0, false},
        {"shader point size", GL_PROGRAM_POINT_SIZE, 0, true},
        {"point size", GL_POINT_SIZE, 1, false},
        {"framebuffer", GL_FRAMEBUFFER_BINDING, 0, false},
        {"program", GL_CURRENT_PROGRAM, 0, false},
        {"vertex buffer", GL_ARRAY_BUFFER_BINDING, 0, false},
    };
    for (const Expectation& e : expected) {
        const GLint actual = e.capability ? GLint(glIsEnabled(e.name)) : integer(e.name);
        EXPECT_EQ(actual & e.bits, e.value) << e.label;
    }
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(std::vector<int>(mask, mask + 4), (std::vector<int>{1, 1, 1, 1}));
}

// A pass that draws with some writes masked and then clears must still get a clean
// target, and its masks back for the draws that follow.
TEST_F(DeviceGLTest, ClearsWriteThroughTheRecordsMasksAndLeaveThemAsRecorded)
{
    Ref<Device> device(new Device);
    Ref<Framebuffer> target = colourDepthStencilTarget();
    device->bindFramebuffer(target);
    device->clearTarget({1, 1, 1, 1});

    BlendState nothingWritten;
    nothingWritten.writeRed = nothingWritten.writeGreen = nothingWritten.writeBlue = nothingWritten.writeAlpha = false;
    DepthStencilState maskedDepthStencil;
    maskedDepthStencil.depthWrite = false;
    maskedDepthStencil.stencilTest = true;
    maskedDepthStencil.stencilMask = 0;
    device->applyBlendState(nothingWritten);
    device->applyDepthStencilState(maskedDepthStencil);
    device->clearColour(0, {0.2f, 0.4f, 0.6f, 0.8f});
    device->clearDepthStencil(0.5f, 7);

    uint8_t colour[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, colour);
    EXPECT_EQ(std::vector<int>(colour, colour + 4), (std::vector<int>{51, 102, 153, 204}));
    float depth = 0;
    glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.5f, 1e-6f);
    uint8_t stencil = 0;
    glReadPixels(1, 1, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 7);

    GLboolean colourMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    EXPECT_EQ(std::vector<int>(colourMask, colourMask + 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(integer(GL_STENCIL_WRITEMASK), 0);
    device->reset();
}

// Mipmap builds and copies between draws (the light accumulation's mipmaps, a feedback
// copy) must not unbind what the device bound for drawing, whichever unit is active.
TEST_F(DeviceGLTest, TextureWorkLeavesTheSamplerSetsUnitsBound)
{
    Ref<Device> device(new Device);
    Ref<Framebuffer> target = colourDepthStencilTarget();
    device->bindFramebuffer(target);
    Ref<Texture2D> drawn = texture(TextureFormat::RGBA8);
    Ref<Texture2D> worked = texture(TextureFormat::RGBA8);
    Ref<SamplerSet> samplers(new SamplerSet);
    samplers->add(drawn, 0);
    samplers->add(drawn, 3); // the last unit bound stays active
    device->bindSamplerSet(samplers);

    struct Case {
        const char* label;
        void (Texture2D::*work)() const;
    };
    const Case cases[] = {
        {"mipmaps", &Texture2D::generateMipmaps},
        {"copy", &Texture2D::copyFromReadFramebuffer},
    };
    for (const Case& c : cases) {
        (worked.get()->*c.work)();
        for (GLenum unit : {0, 3}) {
            glActiveTexture(GL_TEXTURE0 + unit);
            EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), drawn->name) << c.label << " unit " << unit;
        }
    }
    device->reset();
}

} // namespace
