// State nodes scope state to subtrees: apply pushes and applies, restore pops and
// re-applies what lies below. Checked through the device's mirror and the calls it makes.
#include "FakeGL.h"
#include "render/State.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<GLCall>;

// Members are destroyed in reverse order, so the fake driver outlives the state set and its device
// and is still there for calls they make on the way out. Tests share nothing: gtest builds a new
// fixture for each one.
struct StateSetTest : ::testing::Test {
    FakeGL fake;
    Ref<StateSet> set{new StateSet};

    // reset lays down the default entries that restore falls back to, so it must run before any
    // node is applied. The clear comes last, leaving the call record empty when the test body
    // starts.
    void SetUp() override
    {
        set->device = new Device;
        set->reset();
        fake.clear();
    }
};

// Gives a program a GL name without compiling or linking anything. The numbers are arbitrary;
// tests tell programs apart by finding them again as the argument of glUseProgram.
Ref<Program> programNamed(GLuint glName)
{
    Ref<Program> program(new Program);
    program->glName = glName;
    return program;
}

TEST_F(StateSetTest, ResetPushesTheDefaultsWithoutApplyingThem)
{
    // Dirties the flag and the program stack first, so that reset has something to undo. The push
    // has no matching pop on purpose.
    set->shadowPass = true;
    set->pushProgram(programNamed(3));
    fake.clear();
    set->reset();
    // Reset touches the stacks but not the device, so the mirror may still hold other state
    // afterwards. A test that needs the defaults current on the device has to apply them itself.
    EXPECT_EQ(fake.calls(), Calls{});
    // The size checks are ASSERTs because the lines below index entry 0.
    ASSERT_EQ(set->blendStack.size(), 1u);
    ASSERT_EQ(set->depthStencilStack.size(), 1u);
    ASSERT_EQ(set->rasterizerStack.size(), 1u);
    // Samplers and programs have no default entry, unlike the three state stacks. Popping their
    // last entry therefore leaves nothing to re-apply.
    EXPECT_TRUE(set->samplerStack.empty());
    EXPECT_TRUE(set->programStack.empty());
    EXPECT_FALSE(set->shadowPass);
    EXPECT_FALSE(set->blendStack[0].enable);
    EXPECT_TRUE(set->depthStencilStack[0].depthTest);
    EXPECT_EQ(set->depthStencilStack[0].depthFunc, CompareFunc::LessEqual);
    EXPECT_TRUE(set->rasterizerStack[0].cull);
}

TEST_F(StateSetTest, NestedBlendNodesRestoreTheOuterStateThenTheDefault)
{
    BlendStateNode outer(BlendState::preset(BlendPreset::AlphaOver));
    BlendStateNode inner(BlendState::preset(BlendPreset::Add));
    outer.apply(*set);
    inner.apply(*set);
    // Add uses a destination factor of One where AlphaOver uses OneMinusSrcAlpha, so this value
    // proves the inner node is the one in force.
    EXPECT_EQ(set->device->blendCache().dstColor, BlendFactor::One);
    fake.clear();
    inner.restore(*set);
    // Both presets are enabled and use the Add operation, so going back to the outer one changes
    // just the factors and costs one call.
    EXPECT_EQ(fake.calls(), (Calls{{"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}}}));
    fake.clear();
    outer.restore(*set);
    // The default entry has blending off. Leaving the outer node switches off draw buffer 0 and
    // then the global flag, and sends no factors.
    EXPECT_EQ(fake.calls(), (Calls{{"glDisablei", {GL_BLEND, 0}}, {"glDisable", {GL_BLEND}}}));
    EXPECT_EQ(set->blendStack.size(), 1u);
}

TEST_F(StateSetTest, DepthStencilRasterizerNodeRestoresDepthFirstThenRasterizer)
{
    // Each of the two states differs from its default in one field. Apply and restore then make
    // one call per state, and the order of those calls can be read straight from the list.
    DepthStencilState depth = StateSet::defaultDepthStencil();
    depth.depthFunc = CompareFunc::Always;
    RasterizerState raster;
    raster.cullFace = CullFace::Front;
    DepthStencilRasterizerStateNode node(depth, raster);
    // The device starts with depth testing off; make the default stack entry current.
    set->device->applyDepthStencilState(StateSet::defaultDepthStencil());
    fake.clear();
    node.apply(*set);
    EXPECT_EQ(fake.calls(), (Calls{{"glDepthFunc", {GL_ALWAYS}}, {"glCullFace", {GL_FRONT}}}));
    fake.clear();
    node.restore(*set);
    // Restore goes in the same order as apply, depth and then rasterizer, not in reverse. Each
    // call carries the default entry's value, LessEqual and Back.
    EXPECT_EQ(fake.calls(), (Calls{{"glDepthFunc", {GL_LEQUAL}}, {"glCullFace", {GL_BACK}}}));
}

TEST_F(StateSetTest, BlendDepthStencilNodeRestoresBlendFirstThenDepth)
{
    DepthStencilState depth = StateSet::defaultDepthStencil();
    depth.depthWrite = false;
    BlendDepthStencilStateNode node(BlendState::preset(BlendPreset::AlphaAdd), depth);
    node.apply(*set);
    // Apply's own calls are dropped: the device starts with depth testing off, so they include
    // more than the field changed here.
    fake.clear();
    node.restore(*set);
    // Depth testing is on in both the node's state and the default, so the depth half of the
    // restore comes down to the write mask alone.
    EXPECT_EQ(fake.names(), (std::vector<std::string>{"glDisablei", "glDisable", "glDepthMask"}));
    EXPECT_EQ(fake.calls().back(), GLCall("glDepthMask", {GL_TRUE}));
}

TEST_F(StateSetTest, GBufferBlendStateBlendsTwoTargetsAndNeverWritesAlpha)
{
    BlendState base = BlendState::preset(BlendPreset::AlphaOver);
    // Sets the two fields the node must override to the opposite of what it should end up with, so
    // a plain copy of the base would fail.
    base.writeAlpha = true;
    base.targetMask = 0;
    GBufferBlendState node(base);
    EXPECT_FALSE(node.blend.writeAlpha);
    // 3 is binary 11, one bit each for draw buffers 0 and 1. The source factor checked next shows
    // that the rest of the base passes through.
    EXPECT_EQ(node.blend.targetMask, 3u);
    EXPECT_EQ(node.blend.srcColor, BlendFactor::SrcAlpha);
    EXPECT_EQ(node.kind, NodeKind::State);
}

TEST_F(StateSetTest, ProgramNodePicksTheShadowProgramOnlyInShadowPasses)
{
    Ref<Program> main = programNamed(3);
    Ref<Program> shadow = programNamed(4);
    struct Case {
        bool withShadowProgram;
        bool shadowPass;
        GLuint expected;
    };
    // Only the first row, with a shadow program and a shadow pass, gives 4. In the third row a
    // shadow pass without a shadow program falls back to the main one.
    const Case cases[] = {{true, true, 4}, {true, false, 3}, {false, true, 3}, {false, false, 3}};
    for (const Case& c : cases) {
        // The false here is the point-size flag of the other constructor, not an empty shadow
        // program.
        ProgramNode node = c.withShadowProgram ? ProgramNode(main, shadow) : ProgramNode(main, false);
        // The flag is set after the node is built, so the node has to choose its program when it
        // is applied, not in its constructor.
        set->shadowPass = c.shadowPass;
        node.apply(*set);
        EXPECT_EQ(set->device->program()->glName, c.expected) << c.withShadowProgram << c.shadowPass;
        EXPECT_EQ(set->currentProgram()->glName, c.expected);
        node.restore(*set);
        // An empty stack after each case also means the next one starts level.
        EXPECT_TRUE(set->programStack.empty());
    }
}

TEST_F(StateSetTest, ProgramNodeWithPointSizeSwitchesItAroundThePushAndPop)
{
    Ref<Program> outerProgram = programNamed(3);
    ProgramNode outer(outerProgram, false);
    ProgramNode points(programNamed(5), true);
    outer.apply(*set);
    fake.clear();
    points.apply(*set);
    // Point size goes on before the new program is bound and, below, off after the old one is
    // back. The two calls bracket the time the point program is in use.
    EXPECT_EQ(fake.calls(), (Calls{{"glEnable", {GL_PROGRAM_POINT_SIZE}}, {"glUseProgram", {5}}}));
    fake.clear();
    points.restore(*set);
    EXPECT_EQ(fake.calls(), (Calls{{"glUseProgram", {3}}, {"glDisable", {GL_PROGRAM_POINT_SIZE}}}));
    EXPECT_EQ(set->currentProgram(), outerProgram);
}

// Point size set by shaders and the walk's polygon offset hold over a whole scope: a
// rasterizer node inside it changes culling, not them, and popping it keeps them too.
TEST_F(StateSetTest, RasterizerNodesInsideAScopeKeepItsPointSizeAndOffset)
{
    RasterizerState bothSides;
    bothSides.cull = false;
    RasterizerStateNode doubleSided(bothSides);
    ProgramNode points(programNamed(5), true);
    const PolygonOffset bias{true, 2, 4};
    struct Case {
        const char* label;
        bool pointSizeScope;
        PolygonOffset walkOffset;
    };
    const Case cases[] = {
        {"point-size scope", true, {}},
        {"walk with an offset", false, bias},
        {"both", true, bias},
    };
    for (const Case& c : cases) {
        // reset clears the polygon offset as well, so the case's offset has to be set after it.
        set->reset();
        set->polygonOffset = c.walkOffset;
        if (c.pointSizeScope)
            points.apply(*set);
        // Step 0 looks inside the rasterizer node and step 1 after it is popped. Culling is off in
        // the first and on in the second, which is what step == 1 expects.
        for (int step = 0; step < 2; ++step) {
            if (step == 0)
                doubleSided.apply(*set);
            else
                doubleSided.restore(*set);
            // Reads the device's mirror, not the stack entry, because the point size and offset of
            // the scope are combined with the node's state on the way to the device.
            const RasterizerState& applied = set->device->rasterizerCache();
            EXPECT_EQ(applied.cull, step == 1) << c.label;
            EXPECT_EQ(applied.programPointSize, c.pointSizeScope) << c.label << " step " << step;
            EXPECT_EQ(applied.polygonOffset.enable, c.walkOffset.enable) << c.label << " step " << step;
        }
        if (c.pointSizeScope)
            points.restore(*set);
        EXPECT_FALSE(set->device->rasterizerCache().programPointSize) << c.label;
    }
    // The last case left an offset set, so this shows reset removing it.
    set->reset();
    EXPECT_FALSE(set->polygonOffset.enable);
}

TEST_F(StateSetTest, NestedPointSizeScopesSwitchOnlyAtTheOutermost)
{
    ProgramNode outer(programNamed(5), true);
    ProgramNode inner(programNamed(6), true);
    outer.apply(*set);
    inner.apply(*set);
    fake.clear();
    inner.restore(*set);
    // One call, because the program changes from 6 back to 5 while the point-size switch stays on.
    EXPECT_EQ(fake.calls(), (Calls{{"glUseProgram", {5}}})) << "the outer node still wants shader point sizes";
    fake.clear();
    outer.restore(*set);
    EXPECT_EQ(fake.named("glDisable"), (Calls{{"glDisable", {GL_PROGRAM_POINT_SIZE}}}));
}

TEST_F(StateSetTest, EmptiedSamplerAndProgramStacksLeaveTheLastBindingInPlace)
{
    Ref<SamplerSet> samplers(new SamplerSet);
    Ref<Texture> texture(new Texture2D);
    texture->name = 9;
    samplers->add(texture, 0);
    SamplerSetNode samplerNode(samplers);
    Ref<Program> program = programNamed(3);
    ProgramNode programNode(program, false);
    samplerNode.apply(*set);
    programNode.apply(*set);
    fake.clear();
    programNode.restore(*set);
    samplerNode.restore(*set);
    // With no entry below them, both restores pop without unbinding. The device keeps its last
    // program and samplers while the state set reports no current program, so the two differ from
    // here on.
    EXPECT_EQ(fake.calls(), Calls{});
    EXPECT_EQ(set->device->samplerSet(), samplers);
    EXPECT_EQ(set->device->program(), program);
    EXPECT_FALSE(set->currentProgram());
}

TEST_F(StateSetTest, LockedProgramSwitchingStillKeepsTheStackInStep)
{
    Ref<Program> forced = programNamed(7);
    // The forced program must be bound before switching is locked; after that the device ignores
    // requests for another one.
    set->device->useProgram(forced);
    set->device->programSwitching = false;
    ProgramNode outer(programNamed(3), false);
    ProgramNode inner(programNamed(4), false);
    fake.clear();
    outer.apply(*set);
    inner.apply(*set);
    // Pushes are recorded even though the device refuses the switch. If they were skipped, the
    // restores would pop entries that were never pushed.
    EXPECT_EQ(set->programStack.size(), 2u);
    EXPECT_EQ(set->currentProgram()->glName, 4u); // drawables still see the scene's program
    inner.restore(*set);
    outer.restore(*set);
    EXPECT_TRUE(set->programStack.empty());
    EXPECT_EQ(fake.calls(), Calls{});
    EXPECT_EQ(set->device->program(), forced);
}

TEST(BlendPresets, EnabledOnDrawBufferZeroWithAlphaFollowingColour)
{
    using F = BlendFactor;
    using P = BlendPreset;
    struct Row {
        P preset;
        BlendOp op;
        F src;
        F dst;
    };
    // In GL, ReverseSubtract is destination times its factor minus source times its factor. For
    // SubtractFromDestination, a source of 0.25 with alpha 0.5 over 0.8 gives 0.8 * 0.5 - 0.25 =
    // 0.15.
    const Row rows[] = {
        {P::AlphaOver, BlendOp::Add, F::SrcAlpha, F::OneMinusSrcAlpha},
        {P::PremultipliedOver, BlendOp::Add, F::One, F::OneMinusSrcAlpha},
        {P::UnderDestination, BlendOp::Add, F::OneMinusDstAlpha, F::One},
        {P::DestinationAlpha, BlendOp::Add, F::DstAlpha, F::Zero},
        {P::ScaleBySourceAlpha, BlendOp::Add, F::Zero, F::SrcAlpha},
        {P::Multiply, BlendOp::Add, F::DstColor, F::Zero},
        {P::SubtractFromDestination, BlendOp::ReverseSubtract, F::One, F::OneMinusSrcAlpha},
        {P::SubtractDestination, BlendOp::Subtract, F::One, F::OneMinusSrcAlpha},
        {P::AlphaAdd, BlendOp::Add, F::SrcAlpha, F::One},
        {P::Add, BlendOp::Add, F::One, F::One},
    };
    for (const Row& row : rows) {
        const int i = static_cast<int>(row.preset);
        const BlendState s = BlendState::preset(row.preset);
        EXPECT_TRUE(s.enable) << i;
        EXPECT_EQ(s.op, row.op) << i;
        EXPECT_EQ(s.srcColor, row.src) << i;
        EXPECT_EQ(s.dstColor, row.dst) << i;
        // Zero in both alpha factors does not wipe alpha. Such a preset goes out through
        // glBlendFunc, as the nested-node test shows, and that call uses the colour factors for
        // alpha too.
        EXPECT_EQ(s.srcAlpha, F::Zero) << i;
        EXPECT_EQ(s.dstAlpha, F::Zero) << i;
        EXPECT_TRUE(s.writeRed && s.writeGreen && s.writeBlue && s.writeAlpha) << i;
        EXPECT_EQ(s.targetMask, 1u) << i;
    }
    // The ten presets above are all enabled, so values outside them, on either side, must fall
    // back to a state with blending off.
    EXPECT_FALSE(BlendState::preset(BlendPreset(10)).enable);
    EXPECT_FALSE(BlendState::preset(BlendPreset(-1)).enable);
}

TEST(SamplerBindingTest, BindsByTheProgramsSamplerUnitsOnly)
{
    Ref<Program> program(new Program);
    // The sampler sits on unit 2, not 0, so the unit found in the entry below can only have come
    // from the program.
    program->samplers["diffuse"] = {2, GL_SAMPLER_2D};
    Ref<Texture> texture(new Texture2D);
    SamplerBinding binding;

    EXPECT_FALSE(binding.bind("diffuse", texture)); // no program, no set
    binding.setProgram(program);
    EXPECT_FALSE(binding.bind("diffuse", texture)); // no set yet
    binding.newSet();
    // A separate reference keeps the set alive and readable after the binding lets go of it.
    Ref<SamplerSet> set = binding.set;
    // A name the program does not have and a null texture are both refused, and neither leaves an
    // entry behind.
    EXPECT_FALSE(binding.bind("bumpmap", texture));
    EXPECT_FALSE(binding.bind("diffuse", nullptr));
    EXPECT_TRUE(set->entries.empty());
    EXPECT_TRUE(binding.bind("diffuse", texture));
    ASSERT_EQ(set->entries.size(), 1u);
    EXPECT_EQ(set->entries[0].unit, 2);
    EXPECT_EQ(set->entries[0].texture, texture);

    // Passing the same program again still drops the set, so newSet is needed after every
    // setProgram before anything can be bound.
    binding.setProgram(program);
    EXPECT_FALSE(binding.set); // a new program drops the set
    binding.newSet();
    binding.clear();
    EXPECT_FALSE(binding.program);
    EXPECT_FALSE(binding.set);
}

} // namespace
