// The device's promise: a state call reaches GL only when the value changes, in the
// documented order. Checked call by call on the fake driver.
#include "FakeGL.h"
#include "render/Device.h"
#include "render/StateSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<GLCall>;

// The fake comes before the device because members are built in order and destroyed in reverse:
// the device makes GL calls in its constructor and its destructor, and both must find the fake in
// place.
struct DeviceTest : ::testing::Test {
    FakeGL fake;
    Ref<Device> device{new Device};

    // Drops the calls made while the device was constructed, so each test starts with an empty
    // list but a mirror already filled with the initial state.
    void SetUp() override { fake.clear(); }
};

// Describes a 4x4 float uniform, 16 components, at the given location.
UniformInfo mat4At(GLint location)
{
    return {location, GL_FLOAT, 16};
}

// Sixteen consecutive values from start, so that matrices with different starts can be told apart
// and one element identifies its matrix: filled(1).m[5] is 6.
Matrix4 filled(float start)
{
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = start + float(i);
    return m;
}

// ---------------------------------------------------------------- construction

TEST(DeviceLifetime, CreatesBindsAndFinallyDeletesTheOneVertexArray)
{
    // Declared outside the block so that it outlives the device and records the calls of its
    // destruction.
    FakeGL fake;
    {
        Ref<Device> device(new Device);
        const GLuint vao = device->vertexArray()->name;
        EXPECT_NE(vao, 0u);
        // Stops the test here if the calls are missing, since the next lines index the first two.
        ASSERT_GE(fake.calls().size(), 2u);
        EXPECT_EQ(fake.calls()[0].name, "glGenVertexArrays");
        EXPECT_EQ(fake.calls()[1], GLCall("glBindVertexArray", {double(vao)}));
        // The mirror starts with culling on and 16-bit indices; states applied later are compared
        // with these starting values.
        EXPECT_TRUE(device->rasterizerCache().cull);
        EXPECT_EQ(device->indexType(), GLenum(GL_UNSIGNED_SHORT));
        EXPECT_EQ(device->indexSize(), 2);
        fake.clear();
    }
    // The array object is unbound before it is deleted, in that order.
    EXPECT_EQ(fake.names(), (std::vector<std::string>{"glBindVertexArray", "glDeleteVertexArrays"}));
    EXPECT_EQ(fake.calls()[0], GLCall("glBindVertexArray", {0}));
}

// ---------------------------------------------------------------- blend state

TEST_F(DeviceTest, SameBlendStateTwiceCallsGLOnlyTheFirstTime)
{
    // The cases differ in which parts of the record they touch: alpha factors of their own, a
    // colour mask with blending left off, and a target mask of 3 that turns on blending for
    // targets 0 and 1.
    BlendState separateAlpha = BlendState::preset(BlendPreset::PremultipliedOver);
    separateAlpha.srcAlpha = BlendFactor::One;
    separateAlpha.dstAlpha = BlendFactor::OneMinusSrcAlpha;
    BlendState maskOnly;
    maskOnly.writeAlpha = false;
    BlendState gbuffer = BlendState::preset(BlendPreset::AlphaOver);
    gbuffer.targetMask = 3;
    gbuffer.writeAlpha = false;
    const std::vector<std::pair<const char*, BlendState>> cases = {
        {"alpha over", BlendState::preset(BlendPreset::AlphaOver)},
        {"subtract from destination", BlendState::preset(BlendPreset::SubtractFromDestination)},
        {"add", BlendState::preset(BlendPreset::Add)},
        {"separate alpha", separateAlpha},
        {"colour mask only", maskOnly},
        {"g-buffer", gbuffer},
    };
    for (const auto& [label, state] : cases) {
        // A new device per case gives each state the same initial mirror to differ from; on a
        // shared one, a case could find its values already there from the case before.
        Ref<Device> fresh(new Device);
        fake.clear();
        fresh->applyBlendState(state);
        // Without this check a device that sent nothing at all would pass the comparison below.
        EXPECT_FALSE(fake.calls().empty()) << label;
        fake.clear();
        fresh->applyBlendState(state);
        EXPECT_EQ(fake.calls(), Calls{}) << label;
    }
}

TEST_F(DeviceTest, BlendStateFromTheInitialMirrorInOrder)
{
    // Mask 5 is binary 101, so targets 0 and 2 are switched on, while 1 and 3 are already off in
    // the mirror and get no call. The order checked is the per-target switches, the general
    // switch, factors, equation, then the colour mask.
    BlendState state = BlendState::preset(BlendPreset::SubtractFromDestination); // ReverseSubtract
    state.targetMask = 5;
    state.writeAlpha = false;
    device->applyBlendState(state);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glEnablei", {GL_BLEND, 0}},
                                {"glEnablei", {GL_BLEND, 2}},
                                {"glEnable", {GL_BLEND}},
                                {"glBlendFunc", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}},
                                {"glBlendEquation", {GL_FUNC_REVERSE_SUBTRACT}},
                                {"glColorMask", {1, 1, 1, 0}},
                            }));
}

TEST_F(DeviceTest, BlendStateDifferingInOneFieldSendsOneCall)
{
    // Applied first so that the mirror holds it: each case then changes one field of a state GL
    // already has, and exactly one call may follow.
    BlendState base = BlendState::preset(BlendPreset::AlphaOver);
    device->applyBlendState(base);

    struct Case {
        const char* label;
        // A plain function pointer is enough, since none of the lambdas in the table captures
        // anything.
        void (*change)(BlendState&);
        GLCall expected;
    };
    // One changed factor resends its whole call, because glBlendFunc takes both. Setting srcAlpha
    // alone moves from glBlendFunc to glBlendFuncSeparate with all four factors, the untouched
    // destination alpha going out as GL_ZERO. For the mask, AlphaOver has bit 0 set, so adding 2
    // enables target 1 only and clearing to 0 disables target 0 only.
    const Case cases[] = {
        {"srcColor", [](BlendState& s) { s.srcColor = BlendFactor::One; }, {"glBlendFunc", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}}},
        {"dstColor", [](BlendState& s) { s.dstColor = BlendFactor::One; }, {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE}}},
        {"srcAlpha", [](BlendState& s) { s.srcAlpha = BlendFactor::One; },
         {"glBlendFuncSeparate", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO}}},
        {"op", [](BlendState& s) { s.op = BlendOp::Max; }, {"glBlendEquation", {GL_MAX}}},
        {"writeGreen", [](BlendState& s) { s.writeGreen = false; }, {"glColorMask", {1, 0, 1, 1}}},
        {"targetMask bit 1", [](BlendState& s) { s.targetMask |= 2; }, {"glEnablei", {GL_BLEND, 1}}},
        {"targetMask bit 0 off", [](BlendState& s) { s.targetMask = 0; }, {"glDisablei", {GL_BLEND, 0}}},
        {"enable off", [](BlendState& s) { s.enable = false; }, {"glDisable", {GL_BLEND}}},
    };
    for (const Case& c : cases) {
        BlendState changed = base;
        c.change(changed);
        fake.clear();
        device->applyBlendState(changed);
        EXPECT_EQ(fake.calls(), Calls{c.expected}) << c.label;
        // Back to the base, so that the next case again differs in one field. The calls this makes
        // are cleared at the top of the loop.
        device->applyBlendState(base);
    }
}

TEST_F(DeviceTest, FactorsAndEquationAreIgnoredWhileBlendingIsOff)
{
    // A default state has blending off and matches the initial mirror, so the three fields set
    // here are its only differences.
    BlendState off;
    off.srcColor = BlendFactor::DstColor;
    off.dstColor = BlendFactor::One;
    off.op = BlendOp::Min;
    device->applyBlendState(off);
    EXPECT_EQ(fake.calls(), Calls{});
    // Had the mirror taken the factor here, it would claim a value GL does not hold, and switching
    // blending on below would skip the glBlendFunc call.
    EXPECT_EQ(device->blendCache().srcColor, BlendFactor::Zero); // not mirrored either

    // Switching on later sends them, since GL never received them.
    off.enable = true;
    device->applyBlendState(off);
    EXPECT_EQ(fake.calls(), (Calls{{"glEnable", {GL_BLEND}},
                                   {"glBlendFunc", {GL_DST_COLOR, GL_ONE}},
                                   {"glBlendEquation", {GL_MIN}}}));
}

// ---------------------------------------------------------------- depth and stencil

TEST_F(DeviceTest, DepthStencilSendsOnlyWhatDiffersInOrder)
{
    // Every field set here differs from the initial mirror, so the list below shows the full
    // order: depth first, then the stencil switch, operations, write mask and function. The two
    // stencil operations left alone go out as GL_KEEP, since glStencilOp takes all three together.
    DepthStencilState stencilled;
    stencilled.depthTest = true;
    stencilled.depthFunc = CompareFunc::LessEqual;
    stencilled.depthWrite = false;
    stencilled.depthClamp = true;
    stencilled.stencilTest = true;
    stencilled.stencilRef = 1;
    // One field serves two purposes in GL: it is the write mask of glStencilMask and the compare
    // mask of glStencilFunc. That is why changing it to 0x0F below takes two calls, while a new
    // reference value takes one.
    stencilled.stencilMask = 0xFF;
    stencilled.stencilFunc = CompareFunc::Equal;
    stencilled.depthPass = StencilOp::Replace;
    device->applyDepthStencilState(stencilled);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glEnable", {GL_DEPTH_TEST}},
                                {"glDepthFunc", {GL_LEQUAL}},
                                {"glDepthMask", {0}},
                                {"glEnable", {GL_DEPTH_CLAMP}},
                                {"glEnable", {GL_STENCIL_TEST}},
                                {"glStencilOp", {GL_KEEP, GL_KEEP, GL_REPLACE}},
                                {"glStencilMask", {0xFF}},
                                {"glStencilFunc", {GL_EQUAL, 1, 0xFF}},
                            }));
    fake.clear();
    device->applyDepthStencilState(stencilled);
    EXPECT_EQ(fake.calls(), Calls{});

    struct Case {
        const char* label;
        void (*change)(DepthStencilState&);
        Calls expected;
    };
    const Case cases[] = {
        {"mask: write mask and function", [](DepthStencilState& s) { s.stencilMask = 0x0F; },
         {{"glStencilMask", {0x0F}}, {"glStencilFunc", {GL_EQUAL, 1, 0x0F}}}},
        {"reference: function only", [](DepthStencilState& s) { s.stencilRef = 2; },
         {{"glStencilFunc", {GL_EQUAL, 2, 0xFF}}}},
        {"one operation: all three", [](DepthStencilState& s) { s.stencilFail = StencilOp::Zero; },
         {{"glStencilOp", {GL_ZERO, GL_KEEP, GL_REPLACE}}}},
        {"depth function", [](DepthStencilState& s) { s.depthFunc = CompareFunc::Greater; },
         {{"glDepthFunc", {GL_GREATER}}}},
        {"depth off leaves the function", [](DepthStencilState& s) {
             // The new function is dropped along with the test: only the switch is sent, and GL
             // keeps GL_LEQUAL until a state with depth testing on asks for something else.
             s.depthTest = false;
             s.depthFunc = CompareFunc::Never;
         },
         {{"glDisable", {GL_DEPTH_TEST}}}},
        {"stencil off sends nothing else", [](DepthStencilState& s) {
             // The mask and the operation change too, but with the test off neither is sent.
             s.stencilTest = false;
             s.stencilMask = 0;
             s.stencilFail = StencilOp::Invert;
         },
         {{"glDisable", {GL_STENCIL_TEST}}}},
    };
    for (const Case& c : cases) {
        DepthStencilState changed = stencilled;
        c.change(changed);
        fake.clear();
        device->applyDepthStencilState(changed);
        EXPECT_EQ(fake.calls(), c.expected) << c.label;
        // Restores the common starting point, so each case is measured against the same state and
        // the cases can be reordered. What it sends is cleared before the next comparison.
        device->applyDepthStencilState(stencilled);
    }
}

// ---------------------------------------------------------------- rasterizer

TEST_F(DeviceTest, RasterizerSendsOnlyWhatDiffersInOrder)
{
    // Fields left at their defaults already match the mirror and must not appear below: polygon
    // offset, program point size and the vertex colour clamp. So two glClampColor calls are
    // expected and not three.
    RasterizerState state;
    state.cull = false;
    state.frontFace = FrontFace::Clockwise;
    state.cullFace = CullFace::FrontAndBack;
    state.scissor = true;
    state.pointSize = 4.0f;
    state.lineWidth = 2.0f;
    state.clampFragmentColor = false;
    state.clampReadColor = false;
    device->applyRasterizerState(state);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glDisable", {GL_CULL_FACE}},
                                {"glFrontFace", {GL_CW}},
                                {"glCullFace", {GL_FRONT_AND_BACK}},
                                {"glEnable", {GL_SCISSOR_TEST}},
                                {"glPointSize", {4.0}},
                                {"glLineWidth", {2.0}},
                                {"glClampColor", {GL_CLAMP_FRAGMENT_COLOR, GL_FALSE}},
                                {"glClampColor", {GL_CLAMP_READ_COLOR, GL_FALSE}},
                            }));
    fake.clear();
    device->applyRasterizerState(state);
    EXPECT_EQ(fake.calls(), Calls{});
}

// Like blending, the offset's values go with the switch: not sent while it is off, and a
// change of values alone sends only the values.
TEST_F(DeviceTest, PolygonOffsetValuesGoOnlyWhileItIsOn)
{
    // The braces hold the switch, the factor and the units, in that order.
    RasterizerState off;
    off.polygonOffset = {false, 2, 4};
    RasterizerState on = off;
    on.polygonOffset.enable = true;
    RasterizerState steeper = on;
    steeper.polygonOffset.factor = 3;
    struct Step {
        const char* label;
        // References to the locals above; the off and steeper states are each used in two steps.
        const RasterizerState& state;
        Calls expected;
    };
    // The steps build on each other on one device, so their order matters. Switching off leaves
    // factor 3 and units 4 in the mirror, which is why the last step sends the switch alone. With
    // the first state again instead, factor 2 would differ and glPolygonOffset would follow.
    const Step steps[] = {
        {"values while off", off, {}},
        {"on", on, {{"glEnable", {GL_POLYGON_OFFSET_FILL}}, {"glPolygonOffset", {2, 4}}}},
        {"new factor", steeper, {{"glPolygonOffset", {3, 4}}}},
        {"off again", off, {{"glDisable", {GL_POLYGON_OFFSET_FILL}}}},
        {"on with the values last sent", steeper, {{"glEnable", {GL_POLYGON_OFFSET_FILL}}}},
    };
    for (const Step& step : steps) {
        fake.clear();
        device->applyRasterizerState(step.state);
        EXPECT_EQ(fake.calls(), step.expected) << step.label;
    }
}

TEST_F(DeviceTest, ProgramPointSizeChangesOnlyThatSetting)
{
    // Front culling is not the default, so the check on the cache below would notice if
    // setProgramPointSize put back a whole default record.
    RasterizerState frontCulled;
    frontCulled.cullFace = CullFace::Front;
    device->applyRasterizerState(frontCulled);
    fake.clear();
    device->setProgramPointSize(true);
    // The second call finds the setting in the mirror and sends nothing.
    device->setProgramPointSize(true);
    EXPECT_EQ(fake.calls(), (Calls{{"glEnable", {GL_PROGRAM_POINT_SIZE}}}));
    EXPECT_EQ(device->rasterizerCache().cullFace, CullFace::Front);
    fake.clear();
    // The rasterizer record carries this setting too, off by default, so applying a state
    // afterwards undoes the call above. Code that wants it on through setProgramPointSize has to
    // call that after applyRasterizerState.
    device->applyRasterizerState(frontCulled);
    EXPECT_EQ(fake.calls(), (Calls{{"glDisable", {GL_PROGRAM_POINT_SIZE}}}));
}

// ---------------------------------------------------------------- clearing

// A clear writes every channel it names whatever the mirror's masks say: a closed mask is
// opened around the clear call and put back, an open one is not touched.
TEST_F(DeviceTest, ClearsOpenClosedWriteMasksAroundTheClearOnly)
{
    BlendState noAlpha;
    noAlpha.writeAlpha = false;
    DepthStencilState readOnlyDepth;
    readOnlyDepth.depthWrite = false;
    DepthStencilState stencilByte;
    // The stencil test has to be on for the mask to count: with it off, applyDepthStencilState
    // leaves the mask out and the clear would find nothing to open.
    stencilByte.stencilTest = true;
    // Covers an 8-bit stencil buffer in full, yet it counts as closed because it is not all 32
    // bits. The clear opens it to 0xFFFFFFFF and puts 0xFF back.
    stencilByte.stencilMask = 0xFF;
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    const auto clearGrey = [&](Device& d) { d.clearColour(1, grey); };
    const auto clearDepth = [](Device& d) { d.clearDepthStencil(0.25f, 3); };
    // The expected call is matched by the address of grey, so the caller's array must be handed to
    // GL as it is, not copied first.
    const GLCall colourClear{"glClearBufferfv", {GL_COLOR, 1, pointerArg(grey)}};
    const GLCall depthClear{"glClearBufferfi", {GL_DEPTH_STENCIL, 0, 0.25, 3}};
    struct Case {
        const char* label;
        std::function<void(Device&)> state;
        std::function<void(Device&)> clear;
        Calls expected;
    };
    // Each closed mask is opened and restored by itself: a masked alpha channel costs two
    // glColorMask calls around a colour clear, and a depth clear opens the depth and stencil masks
    // without touching the colour mask.
    const Case cases[] = {
        {"colour, all written", [](Device&) {}, clearGrey, {colourClear}},
        {"colour, alpha masked", [&](Device& d) { d.applyBlendState(noAlpha); }, clearGrey,
         {{"glColorMask", {1, 1, 1, 1}}, colourClear, {"glColorMask", {1, 1, 1, 0}}}},
        {"depth and stencil, all written", [](Device&) {}, clearDepth, {depthClear}},
        {"depth masked", [&](Device& d) { d.applyDepthStencilState(readOnlyDepth); }, clearDepth,
         {{"glDepthMask", {1}}, depthClear, {"glDepthMask", {0}}}},
        {"stencil masked", [&](Device& d) { d.applyDepthStencilState(stencilByte); }, clearDepth,
         {{"glStencilMask", {0xFFFFFFFF}}, depthClear, {"glStencilMask", {0xFF}}}},
    };
    for (const Case& c : cases) {
        Ref<Device> fresh(new Device);
        c.state(*fresh);
        // Copied before the clear to show that opening the mask goes to GL alone: the record must
        // still say what it said, or the next state applied would be compared with the wrong
        // value.
        const BlendState blendBefore = fresh->blendCache();
        fake.clear();
        c.clear(*fresh);
        EXPECT_EQ(fake.calls(), c.expected) << c.label;
        EXPECT_EQ(fresh->blendCache().writeAlpha, blendBefore.writeAlpha) << c.label;
    }
}

// A whole-target clear sets every clear value it uses itself, so none is inherited from
// whoever cleared last; closed masks are opened around it like any clear's.
TEST_F(DeviceTest, ClearTargetSetsItsOwnClearValuesAndOpensClosedMasks)
{
    // The clear values are sent first because glClear uses the ones current when it is called. The
    // colours are fractions that a float holds exactly, so they compare equal to the doubles in
    // the list.
    const Calls clear = {{"glClearColor", {0.5, 0.25, 0, 1}},
                         {"glClearDepth", {1}},
                         {"glClearStencil", {0}},
                         {"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}}};
    device->clearTarget({0.5f, 0.25f, 0, 1});
    EXPECT_EQ(fake.calls(), clear);

    BlendState noAlpha;
    noAlpha.writeAlpha = false;
    DepthStencilState readOnlyDepth;
    readOnlyDepth.depthWrite = false;
    device->applyBlendState(noAlpha);
    device->applyDepthStencilState(readOnlyDepth);
    fake.clear();
    device->clearTarget({0.5f, 0.25f, 0, 1});
    // Both masks are opened ahead of the whole clear sequence and closed after it, colour before
    // depth each time. The stencil mask was never narrowed and so does not appear.
    Calls expected = {{"glColorMask", {1, 1, 1, 1}}, {"glDepthMask", {1}}};
    expected.insert(expected.end(), clear.begin(), clear.end());
    expected.insert(expected.end(), {{"glColorMask", {1, 1, 1, 0}}, {"glDepthMask", {0}}});
    EXPECT_EQ(fake.calls(), expected);
}

TEST_F(DeviceTest, PointSizeAndLineWidthChangeOnlyBeyondATenth)
{
    struct Case {
        float pointSize;
        float lineWidth;
        Calls expected;
    };
    // Both values start at 1. A size of 1.05 is 0.05 away and is skipped, 1.2 is 0.2 away and is
    // sent, and the distance counts downwards too: a width of 0.95 would be skipped, while 0.8 is
    // sent. The expected numbers are written as double(1.2f) because the float widened to double
    // is not equal to 1.2.
    const Case cases[] = {
        {1.05f, 1.0f, {}},
        {0.95f, 1.05f, {}},
        {1.2f, 1.0f, {{"glPointSize", {double(1.2f)}}}},
        {1.0f, 0.8f, {{"glLineWidth", {double(0.8f)}}}},
    };
    for (const Case& c : cases) {
        Ref<Device> fresh(new Device);
        RasterizerState state;
        state.pointSize = c.pointSize;
        state.lineWidth = c.lineWidth;
        fake.clear();
        fresh->applyRasterizerState(state);
        EXPECT_EQ(fake.calls(), c.expected) << c.pointSize << " " << c.lineWidth;
    }
}

TEST_F(DeviceTest, SmallPointSizeStepsDoNotAccumulateIntoTheMirror)
{
    // Each step stays within a tenth of the mirrored value, which does not move, so the
    // third step (0.15 away from it) is sent.
    const float steps[] = {1.05f, 1.09f, 1.15f};
    std::vector<size_t> callsPerStep;
    for (float size : steps) {
        RasterizerState state;
        state.pointSize = size;
        fake.clear();
        device->applyRasterizerState(state);
        callsPerStep.push_back(fake.calls().size());
    }
    // If a skipped size were written to the mirror, 1.15 would be compared with 1.09, only 0.06
    // away, and the size could creep upwards without GL ever hearing of it.
    EXPECT_EQ(callsPerStep, (std::vector<size_t>{0, 0, 1}));
}

// ---------------------------------------------------------------- framebuffers

TEST_F(DeviceTest, FramebufferBindsSetDrawBuffersViewportAndScissor)
{
    // Names and sizes are set by hand, since the bind reads only these fields and no real
    // framebuffer has to be built.
    Ref<Framebuffer> colour(new Framebuffer);
    colour->name = 7;
    colour->width = 64;
    colour->height = 32;
    colour->drawBuffers[0] = GL_COLOR_ATTACHMENT0;
    colour->drawBuffers[1] = GL_COLOR_ATTACHMENT2;
    // Two entries of drawBuffers are in use. The second framebuffer leaves its count at 0, which
    // the bind takes to mean no colour output and turns into GL_NONE for drawing and reading.
    colour->drawBufferCount = 2;
    Ref<Framebuffer> depthOnly(new Framebuffer);
    depthOnly->name = 8;
    depthOnly->width = 16;
    depthOnly->height = 16;

    device->bindFramebuffer(colour);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glBindFramebuffer", {GL_FRAMEBUFFER, 7}},
                                {"glDrawBuffers", {2, pointerArg(colour->drawBuffers)}},
                                {"glViewport", {0, 0, 64, 32}},
                                {"glScissor", {0, 0, 64, 32}},
                            }));
    fake.clear();
    // Going from one framebuffer to another passes through the window's: it is bound first and its
    // draw and read buffers set to GL_BACK, then the new one is bound. The first bind above
    // started from the window and needed no such step.
    device->bindFramebuffer(depthOnly);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glBindFramebuffer", {GL_FRAMEBUFFER, 0}},
                                {"glDrawBuffer", {GL_BACK}},
                                {"glReadBuffer", {GL_BACK}},
                                {"glBindFramebuffer", {GL_FRAMEBUFFER, 8}},
                                {"glDrawBuffer", {GL_NONE}},
                                {"glReadBuffer", {GL_NONE}},
                                {"glViewport", {0, 0, 16, 16}},
                                {"glScissor", {0, 0, 16, 16}},
                            }));
    EXPECT_EQ(device->framebuffer(), depthOnly);
    fake.clear();
    // Returning to the window takes the size as arguments, because no Framebuffer object carries
    // its width and height.
    device->bindWindowFramebuffer(320, 200);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glBindFramebuffer", {GL_FRAMEBUFFER, 0}},
                                {"glDrawBuffer", {GL_BACK}},
                                {"glReadBuffer", {GL_BACK}},
                                {"glViewport", {0, 0, 320, 200}},
                                {"glScissor", {0, 0, 320, 200}},
                            }));
    EXPECT_FALSE(device->framebuffer());
}

// With the window already the target, the call returns without using the size it was given. A
// caller that only wants a new viewport cannot get it this way, unless alwaysSend is on.
TEST_F(DeviceTest, WindowFramebufferWithNothingBoundLeavesViewportAlone)
{
    device->bindWindowFramebuffer(320, 200);
    EXPECT_EQ(fake.calls(), Calls{});
}

// ---------------------------------------------------------------- programs and matrices

TEST_F(DeviceTest, UseProgramDisablesOldArraysAndSendsProjectionAndTextureMatrices)
{
    // The built-in gl_VertexID has location -1 and no array behind it, so it must be passed over
    // when the arrays are disabled. The other two sit at 4 and 0, and the calls are expected for 0
    // and then 4.
    Ref<Program> first = fakeProgram(3, {{"ModelViewMatrix", mat4At(1)}},
                                     {{"NORMAL", {4, GL_FLOAT, 3}}, {"POSITION", {0, GL_FLOAT, 3}},
                                      {"gl_VertexID", {-1, GL_INT, 1}}});
    // The uniforms are listed out of order on purpose of the check below: the matrices go out in
    // slot order whatever the order of declaration.
    Ref<Program> second = fakeProgram(4, {{"TextureMatrix", mat4At(9)},
                                          {"ProjectionMatrix", mat4At(5)},
                                          {"ModelViewMatrix", mat4At(6)},
                                          {"ProjectionMatrixInverse", mat4At(2)}});
    device->matrices[MatrixSlot::Projection] = filled(0);
    device->matrices[MatrixSlot::ProjectionInverse] = filled(100);
    device->matrices[MatrixSlot::Texture] = filled(200);

    device->useProgram(first);
    // The first program declares only ModelViewMatrix, which a program switch does not send, and
    // there is no earlier program whose arrays need disabling.
    EXPECT_EQ(fake.calls(), (Calls{{"glUseProgram", {3}}}));
    fake.clear();
    device->useProgram(second);
    const Matrix4* m = device->matrices;
    // Slots 0, 1 and 6 are projection, its inverse and texture. The model-view matrix is declared
    // at location 6 but left out, since setMatrix sends it. GL_TRUE tells GL that the 16 values
    // are stored row by row, and the pointers lead into the device's own matrices.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glDisableVertexAttribArray", {0}},
                                {"glDisableVertexAttribArray", {4}},
                                {"glUseProgram", {4}},
                                {"glUniformMatrix4fv", {5, 1, GL_TRUE, pointerArg(m[0].m)}},
                                {"glUniformMatrix4fv", {2, 1, GL_TRUE, pointerArg(m[1].m)}},
                                {"glUniformMatrix4fv", {9, 1, GL_TRUE, pointerArg(m[6].m)}},
                            }));
    fake.clear();
    device->useProgram(second); // not deduplicated
    EXPECT_EQ(fake.named("glUseProgram"), (Calls{{"glUseProgram", {4}}}));
}

TEST_F(DeviceTest, LockedProgramSwitchingKeepsTheProgramAndSendsNothing)
{
    // Both programs declare the projection matrix, so a switch that slipped through would show up
    // as a matrix call as well as glUseProgram.
    Ref<Program> forced = fakeProgram(3, {{"ProjectionMatrix", mat4At(0)}});
    Ref<Program> other = fakeProgram(4, {{"ProjectionMatrix", mat4At(0)}});
    device->useProgram(forced);
    device->programSwitching = false;
    fake.clear();
    device->useProgram(other);
    EXPECT_EQ(fake.calls(), Calls{});
    // The refused call reports nothing, so a caller can find out which program is current only by
    // asking the device.
    EXPECT_EQ(device->program(), forced);
}

TEST_F(DeviceTest, UniformsSetOutsideAPassLeaveTheRecordedProgramCurrent)
{
    // The two have different names, 3 and 4, so the list of calls shows which one GL was left
    // with.
    Ref<Program> drawing = fakeProgram(3, {});
    Ref<Program> animated = fakeProgram(4, {});
    struct Case {
        const char* label;
        Ref<Program> current;
        double restored; // the program name GL gets back
    };
    for (const Case& c : {Case{"no program yet", nullptr, 0}, Case{"a program drawing", drawing, 3}}) {
        Ref<Device> fresh(new Device);
        if (c.current)
            fresh->useProgram(c.current);
        fake.clear();
        bool set = false;
        // The callback compares addresses to make sure it is handed the very program that was
        // passed in, not the one recorded as current.
        fresh->setUniformsOn(*animated, [&](const Program& p) { set = &p == animated.get(); });
        EXPECT_TRUE(set) << c.label;
        EXPECT_EQ(fake.calls(), (Calls{{"glUseProgram", {4}}, {"glUseProgram", {c.restored}}})) << c.label;
        // Borrowing a program must not touch the record. If it did, or if GL were not switched
        // back, the next draw would run with a program the device does not believe is current.
        EXPECT_EQ(fresh->program(), c.current) << c.label;
    }
}

TEST_F(DeviceTest, MatrixReachesOnlyProgramsThatDeclareItWhenTheSlotIsSet)
{
    // Declares no model-view matrix, so setting that slot is stored without a call.
    Ref<Program> without = fakeProgram(3, {{"ProjectionMatrix", mat4At(0)}});
    Ref<Program> with = fakeProgram(4, {{"ModelViewMatrix", mat4At(8)}, {"NormalMatrix", {3, GL_FLOAT, 9}}});
    device->useProgram(without);
    fake.clear();
    device->setMatrix(MatrixSlot::ModelView, filled(1));
    EXPECT_EQ(fake.calls(), Calls{});
    // Stored all the same: filled(1) puts 1 + 5 = 6 into element 5.
    EXPECT_EQ(device->matrices[MatrixSlot::ModelView].m[5], 6.0f);

    device->useProgram(with);
    // GL keeps uniform values per program, so after a switch the new program holds its own older
    // model-view matrix until setMatrix is called again. Code that draws must set the slot after
    // useProgram.
    EXPECT_TRUE(fake.named("glUniformMatrix4fv").empty()); // slot 2 is not re-sent
    fake.clear();
    device->setMatrix(MatrixSlot::ModelView, filled(2));
    device->setNormalMatrix(MatrixSlot::Normal, Matrix3{});
    // The program has no uniform for the inverse, so only the first of the two normal matrices
    // leads to a call, glUniformMatrix3fv at location 3.
    device->setNormalMatrix(MatrixSlot::NormalInverse, Matrix3{});
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glUniformMatrix4fv", {8, 1, GL_TRUE, pointerArg(device->matrices[2].m)}},
                                {"glUniformMatrix3fv", {3, 1, GL_TRUE, pointerArg(device->normalMatrices[0].m)}},
                            }));
}

// The slots share one numbering, with 4x4 and 3x3 matrices kept in separate arrays. A slot of the
// wrong kind or out of range is dropped without a word, and must not write past either array.
TEST_F(DeviceTest, MatricesWithoutAProgramOrOutsideTheirSlotsAreOnlyStoredOrIgnored)
{
    device->setMatrix(MatrixSlot::Projection, filled(3));
    EXPECT_EQ(device->matrices[0].m[0], 3.0f);
    device->setMatrix(MatrixSlot::Normal, filled(4));    // a 3x3 slot
    device->setMatrix(-1, filled(4));
    device->setNormalMatrix(MatrixSlot::Texture, Matrix3{}); // a 4x4 slot
    device->setNormalMatrix(MatrixSlot::count, Matrix3{});
    EXPECT_EQ(fake.calls(), Calls{});
    // Slot 0 holds the 3 stored above. The others must still start with the 1 of an identity
    // matrix; a 4 would mean that a refused matrix had landed there.
    for (int slot = 1; slot < 7; ++slot)
        EXPECT_EQ(device->matrices[slot].m[0], 1.0f) << slot;
}

// ---------------------------------------------------------------- vertex and index buffers

TEST_F(DeviceTest, VertexBufferPointsTheProgramsAttributesAsTheShaderDeclaresThem)
{
    // The buffer writes colour as 3 components; the shader's vec4 decides.
    Ref<Program> program = fakeProgram(3, {}, {{"POSITION", {2, GL_FLOAT, 3}}, {"COLOR", {5, GL_FLOAT, 4}}});
    Ref<VertexBuffer> buffer(new VertexBuffer);
    buffer->name = 11;
    buffer->stride = 40;
    buffer->addAttribute(0, VertexSemantic::Position, 3);
    buffer->addAttribute(12, VertexSemantic::Normal, 3); // not declared: skipped
    buffer->addAttribute(24, VertexSemantic::Color, 3);
    buffer->addAttribute(36, VertexSemantic::Unknown, 1);
    // The program has to be current before the buffer is bound, because the bind looks up
    // locations and component counts in it.
    device->useProgram(program);
    fake.clear();
    device->bindVertexBuffer(buffer);
    // Position and colour are matched by semantic name and go to locations 2 and 5. The colour
    // pointer starts at 24 and reads four floats, bytes 24 to 39, so its fourth component is the
    // unnamed entry at 36, still inside the stride of 40.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glBindBuffer", {GL_ARRAY_BUFFER, 11}},
                                {"glVertexAttribPointer", {2, 3, GL_FLOAT, GL_FALSE, 40, 0}},
                                {"glEnableVertexAttribArray", {2}},
                                {"glVertexAttribPointer", {5, 4, GL_FLOAT, GL_FALSE, 40, 24}},
                                {"glEnableVertexAttribArray", {5}},
                            }));
}

// With no program there are no locations to point at, so the attribute is left alone, but the
// buffer is still recorded as the current one.
TEST_F(DeviceTest, VertexBufferWithoutAProgramIsOnlyBound)
{
    Ref<VertexBuffer> buffer(new VertexBuffer);
    buffer->name = 11;
    buffer->stride = 12;
    buffer->addAttribute(0, VertexSemantic::Position, 3);
    device->bindVertexBuffer(buffer);
    EXPECT_EQ(fake.calls(), (Calls{{"glBindBuffer", {GL_ARRAY_BUFFER, 11}}}));
    EXPECT_EQ(device->vertexBuffer(), buffer);
}

TEST_F(DeviceTest, IndexBufferSetsIndexTypeAndSize)
{
    Ref<IndexBuffer> wide(new IndexBuffer);
    wide->name = 5;
    wide->elementSize = 4;
    Ref<IndexBuffer> narrow(new IndexBuffer);
    // Keeps the default element size of 2, which selects GL_UNSIGNED_SHORT; the 4 above selects
    // GL_UNSIGNED_INT. Draw code can take both type and size from the device after the bind.
    narrow->name = 6;
    device->bindIndexBuffer(wide);
    EXPECT_EQ(device->indexType(), GLenum(GL_UNSIGNED_INT));
    EXPECT_EQ(device->indexSize(), 4);
    device->bindIndexBuffer(narrow);
    EXPECT_EQ(device->indexType(), GLenum(GL_UNSIGNED_SHORT));
    EXPECT_EQ(device->indexSize(), 2);
    EXPECT_EQ(fake.calls(), (Calls{{"glBindBuffer", {GL_ELEMENT_ARRAY_BUFFER, 5}},
                                   {"glBindBuffer", {GL_ELEMENT_ARRAY_BUFFER, 6}}}));
}

// ---------------------------------------------------------------- sampler sets

TEST_F(DeviceTest, SamplerSetUnbindsThePreviousSetsUnitsThenBindsItsOwn)
{
    // The sets share no unit, so anything the second leaves bound from the first would stay
    // visible to shaders on units 0 and 3.
    Ref<SamplerSet> first(new SamplerSet);
    first->add(fakeTexture<Texture2D>(21), 0);
    first->add(fakeTexture<TextureCube>(22), 3);
    Ref<SamplerSet> second(new SamplerSet);
    second->add(fakeTexture<Texture2D>(23), 1);
    // An empty entry is allowed and makes no call: unit 2 is neither activated nor bound below.
    second->add(nullptr, 2); // a texture the registry lacked
    device->bindSamplerSet(first);
    fake.clear();
    device->bindSamplerSet(second);
    // Each old unit is cleared through the target its texture used, the cube map at unit 3 through
    // GL_TEXTURE_CUBE_MAP, since GL keeps a separate binding per target on every unit.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glActiveTexture", {GL_TEXTURE0}},
                                {"glBindTexture", {GL_TEXTURE_2D, 0}},
                                {"glActiveTexture", {GL_TEXTURE3}},
                                {"glBindTexture", {GL_TEXTURE_CUBE_MAP, 0}},
                                {"glActiveTexture", {GL_TEXTURE1}},
                                {"glBindTexture", {GL_TEXTURE_2D, 23}},
                            }));
    device->samplerSwitching = false;
    fake.clear();
    // With switching locked the request is ignored as a whole: nothing is unbound, and the second
    // set stays the recorded one.
    device->bindSamplerSet(first);
    EXPECT_EQ(fake.calls(), Calls{});
    EXPECT_EQ(device->samplerSet(), second);
}

// ---------------------------------------------------------------- reset

TEST_F(DeviceTest, ResetReturnsEverythingButTheFramebufferToTheFrameDefaults)
{
    // From here on nearly everything the device records is moved away from its default, so that a
    // field reset forgets shows up as a wrong value or as a call absent from the list.
    Ref<Program> program = fakeProgram(3, {{"ProjectionMatrix", mat4At(0)}}, {{"POSITION", {1, GL_FLOAT, 3}}});
    Ref<VertexBuffer> vertices(new VertexBuffer);
    vertices->name = 12;
    Ref<IndexBuffer> indices(new IndexBuffer);
    indices->name = 13;
    Ref<SamplerSet> samplers(new SamplerSet);
    samplers->add(fakeTexture<Texture2D>(21), 2);
    Ref<Framebuffer> target(new Framebuffer);
    target->name = 9;

    device->bindFramebuffer(target);
    device->applyBlendState(BlendState::preset(BlendPreset::Add));
    DepthStencilState depth = StateSet::defaultDepthStencil();
    device->applyDepthStencilState(depth);
    RasterizerState raster;
    raster.cull = false;
    device->applyRasterizerState(raster);
    device->useProgram(program);
    device->bindVertexBuffer(vertices);
    device->bindIndexBuffer(indices);
    device->bindSamplerSet(samplers);
    // Written straight into the public arrays, without setMatrix, so these values are known to the
    // device alone.
    for (int slot = 0; slot < 7; ++slot)
        device->matrices[slot] = filled(float(slot));
    device->normalMatrices[1].m[0] = 5;
    // Locked last, after the program and samplers are bound. Reset has to get past both locks to
    // unbind them, and must leave them open.
    device->programSwitching = false;
    device->samplerSwitching = false;

    fake.clear();
    device->reset();
    // Still only differences are sent: the blend factors and equation do not appear because
    // blending goes off, nor does the stencil, which was not changed. The program's array at
    // location 1 is disabled before the program is dropped, and the sampler set's unit 2 is
    // cleared last.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glDisablei", {GL_BLEND, 0}},
                                {"glDisable", {GL_BLEND}},
                                {"glDisable", {GL_DEPTH_TEST}},
                                {"glEnable", {GL_CULL_FACE}},
                                {"glDisableVertexAttribArray", {1}},
                                {"glUseProgram", {0}},
                                {"glBindBuffer", {GL_ARRAY_BUFFER, 0}},
                                {"glBindBuffer", {GL_ELEMENT_ARRAY_BUFFER, 0}},
                                {"glActiveTexture", {GL_TEXTURE2}},
                                {"glBindTexture", {GL_TEXTURE_2D, 0}},
                            }));
    // Default-constructed matrices are identities, which is what reset must leave in each slot. No
    // matrix is sent, as no program is current by then.
    const Matrix4 identity4;
    const Matrix3 identity3;
    for (const Matrix4& m : device->matrices)
        EXPECT_EQ(std::vector<float>(m.m, m.m + 16), std::vector<float>(identity4.m, identity4.m + 16));
    for (const Matrix3& m : device->normalMatrices)
        EXPECT_EQ(std::vector<float>(m.m, m.m + 9), std::vector<float>(identity3.m, identity3.m + 9));
    EXPECT_FALSE(device->program());
    EXPECT_FALSE(device->vertexBuffer());
    EXPECT_FALSE(device->indexBuffer());
    EXPECT_FALSE(device->samplerSet());
    // The target survives on purpose of the frame's flow: a reset between passes does not send
    // drawing back to the window, so whoever bound the framebuffer also has to unbind it.
    EXPECT_EQ(device->framebuffer(), target);
    EXPECT_TRUE(device->programSwitching);
    EXPECT_TRUE(device->samplerSwitching);
    // The depth function stays LessEqual: it is not sent while depth testing is off.
    EXPECT_EQ(device->depthStencilCache().depthFunc, CompareFunc::LessEqual);
}

// ---------------------------------------------------------------- sending everything

// With alwaysSend, a call the mirror would skip sends its whole record (what blending or
// stencil testing being off leaves out stays out); the mirror keeps the same values, so
// once the switch is off again the same call sends nothing.
TEST_F(DeviceTest, AlwaysSendRepeatsWhatTheMirrorAlreadyHolds)
{
    BlendState additive = BlendState::preset(BlendPreset::Add);
    DepthStencilState depth;
    depth.depthTest = true;
    depth.depthFunc = CompareFunc::LessEqual;
    RasterizerState raster;
    raster.clampReadColor = false;
    struct Case {
        const char* label;
        std::function<void(Device&)> call;
        Calls expected;
    };
    // In the blend cases all four target switches are repeated, also those that are off. With
    // blending off the factors and equation stay out, with the stencil test off its mask,
    // operations and function do, and with polygon offset off glPolygonOffset does. The window
    // case sends its size even though the window is already bound.
    const Case cases[] = {
        {"blend on", [&](Device& d) { d.applyBlendState(additive); },
         {{"glEnablei", {GL_BLEND, 0}}, {"glDisablei", {GL_BLEND, 1}}, {"glDisablei", {GL_BLEND, 2}},
          {"glDisablei", {GL_BLEND, 3}}, {"glEnable", {GL_BLEND}}, {"glBlendFunc", {GL_ONE, GL_ONE}},
          {"glBlendEquation", {GL_FUNC_ADD}}, {"glColorMask", {1, 1, 1, 1}}}},
        {"blend off: no factors", [](Device& d) { d.applyBlendState(BlendState{}); },
         {{"glDisablei", {GL_BLEND, 0}}, {"glDisablei", {GL_BLEND, 1}}, {"glDisablei", {GL_BLEND, 2}},
          {"glDisablei", {GL_BLEND, 3}}, {"glDisable", {GL_BLEND}}, {"glColorMask", {1, 1, 1, 1}}}},
        {"depth on, stencil off", [&](Device& d) { d.applyDepthStencilState(depth); },
         {{"glEnable", {GL_DEPTH_TEST}}, {"glDepthFunc", {GL_LEQUAL}}, {"glDepthMask", {1}},
          {"glDisable", {GL_DEPTH_CLAMP}}, {"glDisable", {GL_STENCIL_TEST}}}},
        {"rasterizer", [&](Device& d) { d.applyRasterizerState(raster); },
         {{"glEnable", {GL_CULL_FACE}}, {"glFrontFace", {GL_CCW}}, {"glCullFace", {GL_BACK}},
          {"glDisable", {GL_SCISSOR_TEST}}, {"glPointSize", {1}}, {"glLineWidth", {1}},
          {"glDisable", {GL_POLYGON_OFFSET_FILL}}, {"glDisable", {GL_PROGRAM_POINT_SIZE}},
          {"glClampColor", {GL_CLAMP_FRAGMENT_COLOR, GL_TRUE}}, {"glClampColor", {GL_CLAMP_VERTEX_COLOR, GL_TRUE}},
          {"glClampColor", {GL_CLAMP_READ_COLOR, GL_FALSE}}}},
        {"window framebuffer", [](Device& d) { d.bindWindowFramebuffer(320, 200); },
         {{"glBindFramebuffer", {GL_FRAMEBUFFER, 0}}, {"glDrawBuffer", {GL_BACK}}, {"glReadBuffer", {GL_BACK}},
          {"glViewport", {0, 0, 320, 200}}, {"glScissor", {0, 0, 320, 200}}}},
    };
    for (const Case& c : cases) {
        Ref<Device> fresh(new Device);
        // The first call, with the switch off, brings the mirror to the wanted values, so the
        // repeat below has nothing left to change and whatever it sends is due to alwaysSend.
        c.call(*fresh);
        fake.clear();
        fresh->alwaysSend = true;
        c.call(*fresh);
        EXPECT_EQ(fake.calls(), c.expected) << c.label;
        fake.clear();
        fresh->alwaysSend = false;
        // The third call shows that forced sending left the mirror intact: a value changed on the
        // way would come back as a call here.
        c.call(*fresh);
        EXPECT_EQ(fake.calls(), Calls{}) << c.label;
    }
}

TEST_F(DeviceTest, AlwaysSendResetsBindingsTheMirrorHasNot)
{
    // After this reset the mirror holds the defaults with nothing bound, so the second reset would
    // be silent without the switch.
    device->reset();
    device->alwaysSend = true;
    fake.clear();
    device->reset();
    const Calls calls = fake.calls();
    // The forced reset repeats the state records first; only the closing calls matter here. There
    // is no texture call among them, as no sampler set was bound.
    const Calls unbinds(calls.end() - 3, calls.end());
    EXPECT_EQ(unbinds, (Calls{{"glUseProgram", {0}},
                              {"glBindBuffer", {GL_ARRAY_BUFFER, 0}},
                              {"glBindBuffer", {GL_ELEMENT_ARRAY_BUFFER, 0}}}));
}

// ---------------------------------------------------------------- transform feedback

TEST_F(DeviceTest, TransformFeedbackBindsOneRangePerNamedEntryAndCountsWithTheQuery)
{
    // Three entries in a 32-byte record: four floats at 0, two unnamed ones at 16 and two at 24.
    // The unnamed entry takes a place in the list but receives no output.
    Ref<VertexBuffer> particles(new VertexBuffer);
    particles->name = 30;
    particles->stride = 32;
    particles->addAttribute(0, VertexSemantic::Position, 4);
    particles->addAttribute(16, VertexSemantic::Unknown, 2);
    particles->addAttribute(24, VertexSemantic::TexCoord, 2);
    Ref<Query> query(new Query(QueryType::FeedbackPrimitivesWritten));
    query->name = 31;

    device->beginTransformFeedback(query, particles, 3200);
    // The index of a range is the entry's place in the list, so the skipped entry leaves a gap and
    // the third goes to index 2. Its size is what remains behind its offset: 3200 - 24 = 3176
    // bytes. The ranges come before glBeginTransformFeedback because GL does not allow them to
    // change while feedback is active.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glBindBufferRange", {GL_TRANSFORM_FEEDBACK_BUFFER, 0, 30, 0, 3200}},
                                {"glBindBufferRange", {GL_TRANSFORM_FEEDBACK_BUFFER, 2, 30, 24, 3176}},
                                {"glBeginTransformFeedback", {GL_POINTS}},
                                {"glEnable", {GL_RASTERIZER_DISCARD}},
                                {"glBeginQuery", {GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, 31}},
                            }));
    EXPECT_TRUE(device->transformFeedbackActive());
    EXPECT_EQ(device->feedbackBuffer(), particles);
    // While the query is running it must not look finished, or Query::result would ask GL for a
    // count that is not there yet.
    EXPECT_FALSE(query->pending);

    fake.clear();
    device->endTransformFeedback(query);
    // Rasterizing is switched back on as part of ending; if the discard stayed on, later draws
    // would produce no pixels.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glEndTransformFeedback"},
                                {"glEndQuery", {GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN}},
                                {"glDisable", {GL_RASTERIZER_DISCARD}},
                            }));
    // From now on Query::result reads the count from GL. As the feedback was begun with GL_POINTS,
    // each vertex written counts as one primitive.
    EXPECT_TRUE(query->pending);
    EXPECT_FALSE(device->transformFeedbackActive());
    EXPECT_FALSE(device->feedbackBuffer());
}

} // namespace
