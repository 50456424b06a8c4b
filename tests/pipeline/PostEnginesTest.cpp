// The post-processing engines on the fake driver: which target each pass draws into,
// which textures it reads, and the uniform values it sends.
#include "pipeline/PostEngines.h"

#include "tests/render/FakeGL.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// One draw as the driver saw it.
struct Draw {
    GLuint framebuffer = 0;
    std::vector<GLuint> textures;               // bound names, by unit order
    std::map<GLint, std::vector<double>> sent; // uniforms set since the previous draw
    bool blending = false;
};

// Uniform locations of the fake programs.
enum Location : GLint { TexelSize = 1, Color, Direction, Weights, B, HalfTexel, GiRadius, AoRadius };

// Replays the call log as a small state machine and takes a snapshot at each glDrawArrays.
// Framebuffer, texture and blend state carry over from one draw to the next as they do in GL,
// while uniforms are collected afresh for each draw.
std::vector<Draw> drawsOf(const std::vector<GLCall>& calls)
{
    std::vector<Draw> draws;
    Draw state;
    // Ordered by unit, so the textures of a draw come out in unit order whatever order they were
    // bound in.
    std::map<GLuint, GLuint> units;
    GLuint unit = 0;
    for (const GLCall& call : calls) {
        // The name is the second argument, after the bind target. In the uniform branch below, the
        // first argument is the location and the rest are kept as the values; matrix uploads are
        // left out.
        if (call.name == "glBindFramebuffer")
            state.framebuffer = GLuint(call.args[1]);
        else if (call.name == "glActiveTexture")
            unit = GLuint(call.args[0]) - GL_TEXTURE0;
        else if (call.name == "glBindTexture")
            units[unit] = GLuint(call.args[1]);
        else if (call.name.rfind("glUniform", 0) == 0 && call.name.find("Matrix") == std::string::npos)
            state.sent[GLint(call.args[0])] = std::vector<double>(call.args.begin() + 1, call.args.end());
        else if (call.name == "glEnable" && call.args[0] == GL_BLEND)
            state.blending = true;
        else if (call.name == "glDisable" && call.args[0] == GL_BLEND)
            state.blending = false;
        else if (call.name == "glDrawArrays") {
            // Rebuilt from the units at each draw, because a unit may have been rebound or unbound
            // since the previous one. A unit bound to 0 is skipped.
            state.textures.clear();
            for (const auto& [u, name] : units)
                if (name)
                    state.textures.push_back(name);
            draws.push_back(state);
            // Without this a uniform sent once would seem to be sent for later draws too. As it
            // is, a lookup with at() throws when a draw did not send the value itself.
            state.sent.clear();
        }
    }
    return draws;
}

// Members are destroyed in reverse order, so the fake driver, declared first, outlives the device
// and the two targets.
struct PostEnginesTest : ::testing::Test {
    FakeGL fake;
    Ref<Device> device{new Device};

    // Declares the uniforms of the different engines together, so the same helper serves them all.
    // Each call makes a new program, under the same GL name 50.
    Ref<Program> program()
    {
        return fakeProgram(50,
                           {
                               {"TexelSize", {TexelSize, GL_FLOAT, 2}}, {"color", {Color, GL_FLOAT, 4}},
                               {"Direction", {Direction, GL_FLOAT, 2}}, {"Weights", {Weights, GL_FLOAT, 4}},
                               {"B", {B, GL_FLOAT, 1}},                 {"HalfTexel", {HalfTexel, GL_FLOAT, 2}},
                               {"gi_radius", {GiRadius, GL_FLOAT, 2}},  {"ao_radius", {AoRadius, GL_FLOAT, 2}},
                           },
                           {{"POSITION", {0, GL_FLOAT, 2}}});
    }
    // Sets only the name and the size: the name identifies the target in the log, and the size is
    // what the expected texel steps are worked out from.
    static Ref<Framebuffer> target(GLuint name, int32_t width, int32_t height)
    {
        Ref<Framebuffer> f(new Framebuffer);
        f->name = name;
        f->width = width;
        f->height = height;
        return f;
    }
    // A set reading one texture whose name identifies the set in the draws.
    static Ref<SamplerSet> reading(GLuint textureName)
    {
        Ref<Texture2D> texture(new Texture2D);
        texture->name = textureName;
        Ref<SamplerSet> set(new SamplerSet);
        set->add(texture, 0);
        return set;
    }
    // Set i reads texture 100 + i, so a draw that shows texture 102 used the third set.
    static PassSamplers threeSets() { return {reading(100), reading(101), reading(102)}; }

    Ref<Framebuffer> a = target(7, 320, 180);
    Ref<Framebuffer> b = target(8, 320, 180);
};

TEST_F(PostEnginesTest, SSAOSendsRadiiInTargetUnits)
{
    Ref<SSAOEngine> ssao(new SSAOEngine);
    ssao->init(program(), target(9, 640, 360));
    // Drops the calls made by init, so the log holds only those of render.
    fake.clear();
    ssao->render(device, reading(100));

    const std::vector<Draw> draws = drawsOf(fake.calls());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].framebuffer, 9u);
    EXPECT_EQ(draws[0].textures, std::vector<GLuint>{100});
    // The division is done in float and then widened, as exact equality with the recorded value
    // requires. 16 / 640 is 0.025 of the target's width, 16 / 360 about 0.0444 of its height.
    const std::vector<double> expected = {double(16.0f / 640), double(16.0f / 360)};
    EXPECT_EQ(draws[0].sent.at(GiRadius), expected);
    EXPECT_EQ(draws[0].sent.at(AoRadius), expected);
    EXPECT_NEAR(expected[1], 0.0444444, 1e-6);
}

TEST_F(PostEnginesTest, DownSampleSendsHalfATargetTexel)
{
    Ref<DownSampleEngine> down(new DownSampleEngine);
    down->init(program(), target(9, 512, 384));
    fake.clear();
    down->render(device, reading(100));
    const std::vector<Draw> draws = drawsOf(fake.calls());
    ASSERT_EQ(draws.size(), 1u);
    // The step follows the size of the target drawn into, 512 x 384, and differs per axis: about
    // 0.00098 and 0.0013.
    EXPECT_EQ(draws[0].sent.at(HalfTexel), (std::vector<double>{double(0.5f / 512), double(0.5f / 384)}));
}

TEST(LightStreakPasses, AlternateTargetsWithGrowingSpacing)
{
    struct Case {
        int32_t iterations;
        std::vector<std::tuple<bool, int32_t, float>> passes; // into B, set, B
    };
    // Passes come in pairs, A then B, so an odd count is rounded up (3 gives 4 passes) and the
    // last pass ends in B. Zero or a negative count gives none. The first pass reads set 0; after
    // it, passes into B read set 1 and passes into A read set 2. The spacing is 1 + 2 * pass.
    const Case cases[] = {
        {0, {}},
        {-2, {}},
        {1, {{false, 0, 1}, {true, 1, 3}}},
        {3, {{false, 0, 1}, {true, 1, 3}, {false, 2, 5}, {true, 1, 7}}},
        {4, {{false, 0, 1}, {true, 1, 3}, {false, 2, 5}, {true, 1, 7}}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<bool, int32_t, float>> got;
        for (const StreakPass& pass : lightStreakPasses(c.iterations))
            got.emplace_back(pass.intoB, pass.set, pass.b);
        EXPECT_EQ(got, c.passes) << c.iterations << " iterations";
    }
}

TEST_F(PostEnginesTest, LightStreaksRunEvenPassesOfTwoFiltersEach)
{
    Ref<LightStreaksEngine> streaks(new LightStreaksEngine);
    streaks->init(program(), a, b);
    fake.clear();
    streaks->render(device, threeSets(), 3);

    const std::vector<Draw> draws = drawsOf(fake.calls());
    ASSERT_EQ(draws.size(), 8u) << "4 passes of 2 filters";
    // Targets 7 and 8 alternate. Texture 100 is read only by the first pass; then 101 goes with
    // target 8 and 102 with target 7.
    const GLuint targets[] = {7, 8, 7, 8};
    const GLuint inputs[] = {100, 101, 102, 101};
    for (int pass = 0; pass < 4; ++pass) {
        // The two filters of a pass are drawn back to back, so pass p owns draws 2p and 2p + 1;
        // pass 3 has draws 6 and 7.
        const Draw& first = draws[size_t(2 * pass)];
        const Draw& second = draws[size_t(2 * pass + 1)];
        EXPECT_EQ(first.framebuffer, targets[pass]);
        EXPECT_EQ(second.framebuffer, targets[pass]);
        EXPECT_EQ(first.textures, std::vector<GLuint>{inputs[pass]});
        // Targets are reused, 7 by passes 0 and 2 for instance, so the first filter has to
        // overwrite the older result before the second one adds to it.
        EXPECT_FALSE(first.blending) << "the first filter replaces";
        EXPECT_TRUE(second.blending) << "the second adds on top";
        // Both filters of a pass use the same spacing: 1, 3, 5 and 7 for the four passes. Only the
        // diagonal direction differs between them.
        EXPECT_EQ(first.sent.at(B), std::vector<double>{1.0 + 2 * pass});
        EXPECT_EQ(second.sent.at(B), std::vector<double>{1.0 + 2 * pass});
        EXPECT_EQ(first.sent.at(Direction), (std::vector<double>{1, 1}));
        EXPECT_EQ(second.sent.at(Direction), (std::vector<double>{-1, 1}));
    }
    // One clear serves the whole render, not one per pass.
    EXPECT_EQ(fake.named("glClearBufferfv").size(), 1u);
}

TEST_F(PostEnginesTest, LightStreaksWithNoIterationsOnlyClearTargetB)
{
    Ref<LightStreaksEngine> streaks(new LightStreaksEngine);
    streaks->init(program(), a, b);
    fake.clear();
    streaks->render(device, threeSets(), 0);
    EXPECT_TRUE(drawsOf(fake.calls()).empty());
    ASSERT_EQ(fake.named("glClearBufferfv").size(), 1u);
    // No bind follows the one for target 8, so that is where the single clear lands. With no
    // draws, the clear is what keeps B from showing an older result.
    EXPECT_EQ(fake.named("glBindFramebuffer").back().args[1], 8.0);
}

TEST_F(PostEnginesTest, BlurWithOneIterationNeverReadsItsOwnResult)
{
    Ref<BlurEngine> blur(new BlurEngine);
    // B is 90 high and A 180, so the vertical step of 2 / 90 expected below can only come from the
    // height of the target being drawn into.
    blur->init(program(), a, target(8, 320, 90));
    fake.clear();
    blur->render(device, threeSets(), 1);

    const std::vector<Draw> draws = drawsOf(fake.calls());
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].framebuffer, 7u);
    EXPECT_EQ(draws[0].textures, std::vector<GLuint>{100});
    // The first draw steps along x only, 2 / 320 = 0.00625, and the second along y only, so the
    // blur is split into a horizontal and a vertical half.
    EXPECT_EQ(draws[0].sent.at(TexelSize), (std::vector<double>{double(2.0f / 320), 0}));
    EXPECT_EQ(draws[1].framebuffer, 8u);
    EXPECT_EQ(draws[1].textures, std::vector<GLuint>{101});
    EXPECT_EQ(draws[1].sent.at(TexelSize), (std::vector<double>{0, double(2.0f / 90)}));

    fake.clear();
    blur->render(device, threeSets(), 2);
    const std::vector<Draw> twice = drawsOf(fake.calls());
    // Two draws per iteration: a horizontal one into A, then a vertical one into B.
    ASSERT_EQ(twice.size(), 4u);
    EXPECT_EQ(twice[2].textures, std::vector<GLuint>{102}) << "the second iteration reads B";

    fake.clear();
    // Zero iterations draw nothing, so B keeps what it held.
    blur->render(device, threeSets(), 0);
    EXPECT_TRUE(drawsOf(fake.calls()).empty());
}

TEST_F(PostEnginesTest, GlowSendsItsColourOnlyToTheFirstPass)
{
    Ref<GlowEngine> glow(new GlowEngine);
    glow->init(program(), a, b);
    fake.clear();
    glow->render(device, threeSets(), 4);

    const std::vector<Draw> draws = drawsOf(fake.calls());
    ASSERT_EQ(draws.size(), 8u);
    // The test sets no colour, so these are the values a new engine starts with.
    const std::vector<double> configured = {0.25, 0.25, 0.25, 4.0};
    const std::vector<double> plain = {0, 0, 0, 1};
    for (size_t i = 0; i < draws.size(); ++i) {
        // Draws after the first must send the plain colour themselves, since at() throws on a
        // uniform that was not sent. If the configured colour went out each time, it would be
        // applied again on each pass.
        EXPECT_EQ(draws[i].sent.at(Color), i == 0 ? configured : plain) << "draw " << i;
        EXPECT_EQ(draws[i].framebuffer, i % 2 ? 8u : 7u);
    }
    EXPECT_EQ(draws[0].textures, std::vector<GLuint>{100});
    EXPECT_EQ(draws[2].textures, std::vector<GLuint>{102});
    // Draw 1 reads what draw 0 left in A, and draw 2 reads B; the source, texture 100, is read by
    // draw 0.
    EXPECT_EQ(draws[1].textures, std::vector<GLuint>{101});
}

TEST_F(PostEnginesTest, EachFamilySharesOneQuadUntilItsLastEngineGoes)
{
    Ref<BlurEngine> blur(new BlurEngine);
    Ref<GlowEngine> glow(new GlowEngine);
    Ref<SSAOEngine> ssao(new SSAOEngine);
    // Cleared before the inits here, because the buffers they generate are what is counted.
    fake.clear();
    blur->init(program(), a, b);
    glow->init(program(), a, b);
    ssao->init(program(), a);
    EXPECT_EQ(blur->quad, glow->quad);
    EXPECT_NE(blur->quad, ssao->quad);
    EXPECT_EQ(fake.named("glGenBuffers").size(), 2u) << "one quad per family";

    blur->release(); // the quad outlives release
    EXPECT_TRUE(blur->quad);
    glow->render(device, threeSets(), 1); // leaves the quad bound on the device
    fake.clear();
    blur.reset();
    glow.reset();
    EXPECT_TRUE(fake.named("glDeleteBuffers").empty()) << "the device still has it bound";
    // Once both engines are gone, the device's binding is the last reference to the quad, so the
    // GL buffer is deleted only here.
    device->reset();
    EXPECT_EQ(fake.named("glDeleteBuffers").size(), 1u) << "the family let it go with its last engine";
    // The SSAO engine never rendered, so the device does not hold its quad, and the buffer goes at
    // once with the engine.
    ssao.reset();
    EXPECT_EQ(fake.named("glDeleteBuffers").size(), 2u);

    Ref<BlurEngine> again(new BlurEngine);
    fake.clear();
    again->init(program(), a, b);
    EXPECT_EQ(fake.named("glGenBuffers").size(), 1u) << "a new family quad";
}

} // namespace
