// The deferred renderer on a headless context, checked against what light does: a test
// scene (a grey floor seen from above, a floating box) is lit and the pixels are read back.
#include "TestScene.h"

#include "assets/ResourceRegistry.h"
#include "content/show/Show.h"
#include "pipeline/Overlay.h"
#include "render/GLTrace.h"
#include "scene/Scalar.h"
#include "tests/support/GLContext.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t W = 64; // the shared test window's size
constexpr int32_t H = 64;

// The registries and the shared device go before the GL context does.
class Resources : public ::testing::Environment {
public:
    void TearDown() override { destroyPipelineResources(); }
};
const ::testing::Environment* const resources = ::testing::AddGlobalTestEnvironment(new Resources);

struct Picture {
    int32_t width = W;
    std::vector<uint8_t> rgba;
    int red(int32_t x, int32_t y) const { return rgba[size_t((y * width + x) * 4)]; }
};

// Ambient occlusion, glow and depth of field as the bits 1, 2 and 4 of a composite index.
DeferredLook compositeLook(int32_t index)
{
    DeferredLook look;
    look.ssao = index & 1;
    look.glow = index & 2;
    look.dof = index & 4;
    return look;
}

struct DeferredSceneGLTest : GLTest {
    Ref<Device> device;

    void SetUp() override
    {
        GLTest::SetUp();
        static std::string error;
        static const bool ready = registerPipelineResources(W, H, error);
        ASSERT_TRUE(ready) << error;
        device = sharedTestDevice();
    }

    Ref<TestScene> makeScene(std::vector<Ref<Light>> lights, bool box = false, bool shadow = false,
                             const DeferredLook& look = {})
    {
        Ref<TestScene> scene(new TestScene(look));
        scene->sceneLights = std::move(lights);
        scene->withBox = box;
        scene->castShadow = shadow;
        return scene;
    }
    void frame(TestScene& scene)
    {
        if (!scene.scene) {
            ASSERT_TRUE(scene.init());
        }
        device->reset();
        scene.update(0);
        RenderContext context = device;
        scene.render(context, 0);
    }
    // The bottom-left width x height pixels of a framebuffer's colour buffer.
    static Picture read(GLuint framebuffer, GLenum buffer, int32_t width = W, int32_t height = H)
    {
        Picture picture;
        picture.width = width;
        picture.rgba.resize(size_t(width * height * 4));
        // On a busy machine llvmpipe's read-back can see a target before the frame's last
        // passes have landed in it; finishing first makes the picture the whole frame.
        glFinish();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadBuffer(buffer);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        return picture;
    }
    static Picture lightBuffer()
    {
        return read(FramebufferRegistry::instance().find("LBuffer")->name, GL_COLOR_ATTACHMENT0);
    }
    static Picture window() { return read(0, GL_BACK); }
    // Red channel of the floor at world (x, 0, z).
    static int floorAt(const Picture& picture, const TestScene& scene, float x, float z)
    {
        int32_t px, py;
        scene.pixelOf(x, z, W, H, px, py);
        return picture.red(px, py);
    }
};

Ref<Light> pointLight(float x, float y, float z, float range)
{
    Ref<PointLight> light(new PointLight({1, 1, 1}, 1, range));
    light->transform.flags = TransformFlag::Translation;
    light->transform.position = {x, y, z};
    return light;
}

Ref<Light> ambientLight(float intensity)
{
    return Ref<Light>(new AmbientLight({1, 1, 1}, intensity));
}

// Shines from up and +x at 45 degrees.
Ref<Light> sunFromPlusX()
{
    Ref<DirectionalLight> sun(new DirectionalLight({1, 1, 1}, 0.5f, 32));
    sun->transform.flags = TransformFlag::Translation | TransformFlag::Rotation;
    sun->transform.position = {7, 7, 0};
    sun->transform.rotation = {0.78539816f, -1.5707963f, 0};
    return sun;
}

TEST_F(DeferredSceneGLTest, APointLightLightsTheFloorOnlyWithinItsRange)
{
    Ref<TestScene> scene = makeScene({pointLight(0, 2, 0, 6)});
    frame(*scene);
    const Picture light = lightBuffer();

    // Matte floor 0.8 under a light 2 above it: 0.8 * falloff(2 of 6) = 0.8 * (8/9)^2.
    EXPECT_NEAR(floorAt(light, *scene, 0, 0), 0.8 * std::pow(1 - 4.0 / 36, 2) * 255, 4);
    int previous = 256;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
        const int value = floorAt(light, *scene, x, 0);
        EXPECT_LT(value, previous) << "dimmer farther out, x = " << x;
        EXPECT_GT(value, 0) << "x = " << x;
        EXPECT_NEAR(floorAt(light, *scene, -x, 0), value, 3) << "symmetric, x = " << x;
        EXPECT_NEAR(floorAt(light, *scene, 0, x), value, 3) << "symmetric, z = " << x;
        previous = value;
    }
    for (float x : {6.0f, 7.0f, 8.0f})
        EXPECT_EQ(floorAt(light, *scene, x, 0), 0) << "beyond the range, x = " << x;
}

// Lights draw only over the pixels their sphere of reach covers, and only where the
// surface lies in front of the sphere's far side: wherever the floor is within reach it
// must be lit as the light's formula says, whether the sphere is small, cut by the
// screen's edge, holds the camera, reaches behind it or past the far plane; where the
// sphere floats above the floor, nothing is lit.
TEST_F(DeferredSceneGLTest, APointLightLightsEveryPixelWithinItsReachWhereverItsSphereLies)
{
    struct Case {
        const char* what;
        float x, y, z, range;
        bool reachesTheFloor;
    };
    const Case cases[] = {
        {"small, in the middle", 0, 2, 0, 6, true},
        {"cut by the top right corner", 7, 1, -6, 5, true},
        {"wide, high up, the camera just outside", -3, 6, 2, 9, true},
        {"holding the camera", 2, 10, 1, 14, true},
        {"above the camera, reaching down past it", 0, 24, 0, 30, true},
        {"reaching past the far plane", 3, 12, -2, 250, true},
        {"floating above the floor, out of its reach", -1, 9, 1, 7, false},
    };
    for (const Case& c : cases) {
        Ref<TestScene> scene = makeScene({pointLight(c.x, c.y, c.z, c.range)});
        frame(*scene);
        const Picture light = lightBuffer();
        const float halfHeight = std::tan(22.5f * pi / 180) * scene->height;
        int lit = 0;
        for (int32_t py = 0; py < H; py += 3)
            for (int32_t px = 0; px < W; px += 3) {
                // The floor point at the pixel's centre, matte 0.8 facing up.
                const float x = ((float(px) + 0.5f) / W * 2 - 1) * halfHeight;
                const float z = -((float(py) + 0.5f) / H * 2 - 1) * halfHeight;
                const float dx = c.x - x, dy = c.y, dz = c.z - z;
                const float d2 = dx * dx + dy * dy + dz * dz;
                const float window = std::max(1 - d2 / (c.range * c.range), 0.0f);
                const float expected = 0.8f * dy / std::sqrt(d2) * window * window * 255;
                lit += expected > 8;
                EXPECT_NEAR(light.red(px, py), expected, 3) << c.what << " at pixel " << px << ", " << py;
            }
        EXPECT_EQ(lit > 0, c.reachesTheFloor) << c.what;
    }
}

TEST_F(DeferredSceneGLTest, AnAmbientLightAddsAConstant)
{
    Ref<TestScene> ambient = makeScene({ambientLight(0.25f)});
    frame(*ambient);
    const Picture alone = lightBuffer();
    const int expected = int(std::lround(0.8 * 0.25 * 255));
    for (int32_t y = 0; y < H; y += 7)
        for (int32_t x = 0; x < W; x += 7)
            EXPECT_NEAR(alone.red(x, y), expected, 1) << x << ", " << y;

    Ref<TestScene> point = makeScene({pointLight(1, 2, -1, 6)});
    frame(*point);
    const Picture pointOnly = lightBuffer();
    Ref<TestScene> both = makeScene({pointLight(1, 2, -1, 6), ambientLight(0.25f)});
    frame(*both);
    const Picture sum = lightBuffer();
    for (int32_t y = 0; y < H; y += 5)
        for (int32_t x = 0; x < W; x += 5)
            EXPECT_NEAR(sum.red(x, y) - pointOnly.red(x, y), expected, 2) << x << ", " << y;
}

TEST_F(DeferredSceneGLTest, AShadowCastingSunDarkensTheFloorBehindTheBox)
{
    // The light's direction in world space: up and towards +x.
    Ref<Light> sun = sunFromPlusX();
    sun->update(0);
    const LightVertex packed = lightVertex(*sun, Matrix4::identity(), viewNormalMatrix(Matrix4::identity()));
    ASSERT_NEAR(packed.position.x, 0.7071f, 1e-3f);
    ASSERT_NEAR(packed.position.y, 0.7071f, 1e-3f);

    Ref<TestScene> unshadowed = makeScene({sunFromPlusX()}, true, false);
    frame(*unshadowed);
    const Picture plain = lightBuffer();
    Ref<TestScene> shadowed = makeScene({sunFromPlusX()}, true, true);
    frame(*shadowed);
    ASSERT_EQ(shadowed->shadowCount, 1);
    const Picture withShadow = lightBuffer();

    // Lambert at 45 degrees: 0.8 * 0.5 * cos 45.
    const int lit = int(std::lround(0.8 * 0.5 * 0.70710678 * 255));
    EXPECT_NEAR(floorAt(plain, *unshadowed, -2.5f, 0), lit, 3) << "no shadow unless one is registered";
    EXPECT_NEAR(floorAt(withShadow, *shadowed, 3, 0), lit, 3) << "open floor stays lit";
    EXPECT_NEAR(floorAt(withShadow, *shadowed, 6, 5), lit, 3) << "open floor stays lit";
    // Behind the box (the box's shadow spans x from -4 to -1 under z from -1 to 1).
    for (float x : {-3.5f, -2.5f, -1.5f})
        EXPECT_LT(floorAt(withShadow, *shadowed, x, 0), lit / 2) << "x = " << x;
    EXPECT_NEAR(floorAt(withShadow, *shadowed, -2.5f, 3), lit, 3) << "beside the shadow";
}

TEST_F(DeferredSceneGLTest, TheNormalTargetHoldsTheEmptyValueWhereNothingWasDrawn)
{
    Ref<TestScene> scene = makeScene({ambientLight(0.25f)});
    scene->floorExtent = 4;
    frame(*scene);

    std::vector<float> normals(size_t(W * H * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferRegistry::instance().find("GBuffer")->name);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_FLOAT, normals.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    auto at = [&](int32_t x, int32_t y) { return &normals[size_t((y * W + x) * 4)]; };

    for (auto [x, y] : {std::pair{0, 0}, std::pair{W - 1, H - 1}, std::pair{0, H / 2}}) {
        const float* n = at(x, y);
        EXPECT_EQ(n[0], 0.0f);
        EXPECT_EQ(n[1], 0.0f);
        EXPECT_EQ(n[2], -1.0f);
        EXPECT_EQ(n[3], 0.0f) << "depth 1, stored as 1 - depth";
    }
    // The floor faces the camera: eye-space normal +z, 20 in front of it, stored as 1 -
    // the NDC depth of the camera's projection (near 1, far 256), to a few parts in ten
    // thousand (half floats).
    const float nearZ = 1, farZ = 256, distance = 20;
    const float ndc = (farZ + nearZ) / (farZ - nearZ) - 2 * farZ * nearZ / ((farZ - nearZ) * distance);
    const float* floor = at(W / 2, H / 2);
    EXPECT_NEAR(floor[0], 0, 1e-3f);
    EXPECT_NEAR(floor[1], 0, 1e-3f);
    EXPECT_NEAR(floor[2], 1, 1e-3f);
    EXPECT_NEAR(floor[3], 1 - ndc, 5e-4f * (1 - ndc));
}

// A flat floor seen obliquely from far off: nothing rises above it, so the ambient
// occlusion must leave it open, without ledges where the half-size depth copy rounds
// distant depths. The occlusion disc is a few texels wide, as in a full-size window.
TEST_F(DeferredSceneGLTest, AFlatFloorSeenFromAfarStaysOpenToTheOcclusion)
{
    DeferredLook look;
    look.ssao = true;
    look.occlusionRadius = look.bleedRadius = 4;
    Ref<TestScene> scene = makeScene({ambientLight(0.5f)}, false, false, look);
    scene->floorExtent = 200;
    ASSERT_TRUE(scene->init());
    Camera& eye = *scene->camera();
    eye.transform.position = {0, 70, 0};
    eye.transform.rotation = {0, 0.9f, 0}; // looking along -z and down
    frame(*scene);

    // The horizon lies above the middle of the picture: the lower half is floor.
    const Picture normals = read(FramebufferRegistry::instance().find("GBuffer")->name, GL_COLOR_ATTACHMENT1);
    for (int32_t x = 0; x < W; x += 8)
        ASSERT_LT(normals.rgba[size_t(((H / 2 - 1) * normals.width + x) * 4 + 3)], 255) << "floor below the middle, x = " << x;

    const int32_t w = W / 2, h = H / 2;
    std::vector<float> occlusion(size_t(w * h * 4));
    glBindTexture(GL_TEXTURE_2D, TextureRegistry::instance().find("ssao_buffer")->name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, occlusion.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (int32_t y = 0; y < h / 2; ++y)
        for (int32_t x = 0; x < w; ++x)
            EXPECT_GT(occlusion[size_t((y * w + x) * 4 + 3)], 0.97f) << "visibility at " << x << ", " << y;
}

TEST_F(DeferredSceneGLTest, EveryCompositeReproducesTheLitPicture)
{
    for (int32_t index = 0; index < 8; ++index) {
        Ref<TestScene> scene = makeScene({pointLight(0, 2, 0, 6), ambientLight(0.1f)}, false, false, compositeLook(index));
        ASSERT_EQ(scene->compositeIndex, index);
        ASSERT_TRUE(scene->init());

        GLTrace trace;
        frame(*scene);
        const std::vector<GLCall> programs = trace.named("glUseProgram");
        ASSERT_FALSE(programs.empty());
        ASSERT_TRUE(scene->compositePrograms[index]);
        EXPECT_EQ(GLuint(programs.back().args[0]), scene->compositePrograms[index]->glName) << "composite " << index;

        const Picture light = lightBuffer();
        const Picture shown = window();
        for (int32_t y = 4; y < H; y += 8)
            for (int32_t x = 4; x < W; x += 8) {
                const int base = light.red(x, y);
                const int seen = shown.red(x, y);
                if (scene->look.glow) {
                    EXPECT_GE(seen, base - 2) << "glow only adds; composite " << index << " at " << x << ", " << y;
                    EXPECT_LE(seen, base + 64) << "composite " << index << " at " << x << ", " << y;
                } else {
                    EXPECT_NEAR(seen, base, 3) << "composite " << index << " at " << x << ", " << y;
                }
            }
        if (scene->look.glow) {
            EXPECT_GT(shown.red(W / 2, H / 2), light.red(W / 2, H / 2)) << "the bright centre glows, composite " << index;
        }
    }
}

// The glow's first pass keeps the bright parts: every fetch raised to the colour's fourth
// component and dimmed by one minus its first three; the later passes only spread that.
// On an even grey the spreading changes nothing, so the result is the prefilter itself.
TEST_F(DeferredSceneGLTest, TheGlowRaisesTheLightToItsPowerAndDimsIt)
{
    struct Case {
        int grey;
        float power;
        float dim;
    };
    const Case cases[] = {{200, 1, 0}, {200, 2, 0.5f}, {128, 2, 0.25f}, {230, 4, 0.25f},
                          {128, 4, 0}, {230, 3.3333333f, 0.3f}, {255, 2, 0}, {0, 4, 0}};
    for (const Case& c : cases) {
        // The colour comes with the look the scene was made with.
        DeferredLook look;
        look.glow = true;
        look.glowColour = {c.dim, c.dim, c.dim, c.power};
        Ref<TestScene> scene = makeScene({}, false, false, look);
        ASSERT_TRUE(scene->init());
        std::vector<uint8_t> even(size_t(W * H * 4), uint8_t(c.grey));
        Ref<Texture2D> input(new Texture2D);
        input->create(W, H, TextureFormat::RGBA8);
        input->bind();
        input->upload(even.data());
        input->unbind();
        PassSamplers sets = scene->glowSamplers;
        sets[0] = new SamplerSet;
        sets[0]->add(input, scene->glowSamplers[0]->entries.at(0).unit);
        GlowEngine& glow = *scene->glowEngine;
        device->reset();
        RenderContext context = device;
        glow.render(context, sets, 1);
        const Picture result = read(glow.targetB->name, GL_COLOR_ATTACHMENT0, glow.targetB->width, glow.targetB->height);
        const double expected = 255 * std::pow(c.grey / 255.0, c.power) * (1 - c.dim);
        EXPECT_NEAR(result.red(W / 4, H / 4), expected, 2) << "grey " << c.grey << " to the power " << c.power << ", dimmed by " << c.dim;
    }
}

TEST_F(DeferredSceneGLTest, SelfLitSurfacesShowTheirOwnColourUnderEveryComposite)
{
    // Lights, a shadow, ambient occlusion, glow and depth of field all leave a self-lit
    // surface alone (its zero normal must not reach the shading): the light buffer stays
    // black and the window shows the surface's grey 0.8.
    for (int32_t index = 0; index < 8; ++index) {
        Ref<TestScene> scene =
            makeScene({pointLight(0, 2, 0, 6), ambientLight(0.25f), sunFromPlusX()}, true, true, compositeLook(index));
        scene->selfLit = true;
        frame(*scene);
        ASSERT_EQ(scene->shadowCount, 1);

        const Picture light = lightBuffer();
        const Picture shown = window();
        for (int32_t y = 0; y < H; y += 3)
            for (int32_t x = 0; x < W; x += 3) {
                ASSERT_EQ(light.red(x, y), 0) << "composite " << index << " at " << x << ", " << y;
                ASSERT_NEAR(shown.red(x, y), 204, 2) << "composite " << index << " at " << x << ", " << y;
            }
    }
}

TEST_F(DeferredSceneGLTest, CubeLightsDrawOnePointEachWithTheirOwnTextureMatrix)
{
    Ref<CubeLight> first(new CubeLight({1, 1, 1}, 1, 5));
    first->transform.flags = TransformFlag::Translation;
    first->transform.position = {-2, 2, 0};
    Ref<CubeLight> second(new CubeLight({1, 1, 1}, 1, 5));
    second->transform.flags = TransformFlag::Translation;
    second->transform.position = {3, 2, 0};
    Ref<TestScene> scene = makeScene({pointLight(0, 2, 0, 4), first, second});
    ASSERT_TRUE(scene->init());
    ASSERT_EQ(scene->lightStart[LightType::Cube], 1);

    GLTrace trace;
    frame(*scene);
    const Ref<Program>& cube = scene->lightPrograms[LightType::Cube];
    ASSERT_TRUE(cube);
    const GLint textureMatrix = cube->matrixLocation(MatrixSlot::Texture);
    GLuint program = 0;
    std::vector<std::vector<double>> draws;
    int matrices = 0;
    for (const GLCall& call : trace.calls) {
        if (call.name == "glUseProgram")
            program = GLuint(call.args[0]);
        else if (program == cube->glName && call.name == "glUniformMatrix4fv" && GLint(call.args[0]) == textureMatrix)
            ++matrices;
        else if (program == cube->glName && call.name == "glDrawArrays")
            draws.push_back(call.args);
    }
    EXPECT_EQ(draws, (std::vector<std::vector<double>>{{GL_POINTS, 1, 1}, {GL_POINTS, 2, 1}}));
    EXPECT_GE(matrices, 2) << "one texture matrix per cube light";
}

TEST_F(DeferredSceneGLTest, WithStreaksAndBlurOnlyTheStreaksRun)
{
    DeferredLook look;
    look.particles = look.streaks = look.blur = true;
    Ref<TestScene> scene = makeScene({pointLight(0, 2, 0, 6)}, false, false, look);
    ASSERT_TRUE(scene->init());
    GLTrace trace;
    frame(*scene);
    int streakPrograms = 0, blurPrograms = 0;
    for (const GLCall& call : trace.named("glUseProgram")) {
        streakPrograms += GLuint(call.args[0]) == scene->streaksEngine->program->glName;
        blurPrograms += GLuint(call.args[0]) == scene->blurEngine->program->glName;
    }
    EXPECT_GT(streakPrograms, 0);
    EXPECT_EQ(blurPrograms, 0);

    // The particles went to the half-size "SBuffer", with its texel as "viewport".
    const Ref<Program>& particles = scene->lightPrograms[DeferredScene::particleProgram];
    ASSERT_TRUE(particles);
    const GLint viewport = particles->findUniform("viewport")->location;
    GLuint target = 0, program = 0, particleTarget = 0;
    std::vector<double> particleViewport;
    for (const GLCall& call : trace.calls) {
        if (call.name == "glBindFramebuffer")
            target = GLuint(call.args[1]);
        else if (call.name == "glUseProgram")
            program = GLuint(call.args[0]);
        else if (call.name == "glUniform2f" && program == particles->glName && GLint(call.args[0]) == viewport)
            particleViewport = {call.args[1], call.args[2]};
        else if (call.name == "glDrawArrays" && program == particles->glName)
            particleTarget = target;
    }
    EXPECT_EQ(particleTarget, FramebufferRegistry::instance().find("SBuffer")->name);
    EXPECT_EQ(particleViewport, (std::vector<double>{1.0 / (W / 2), 1.0 / (H / 2)}));
}

} // namespace

namespace {

TEST_F(DeferredSceneGLTest, TheOverlayMultipliesThePictureByItsFade)
{
    Ref<Overlay> overlay(new Overlay);
    ASSERT_TRUE(overlay->init());
    struct Case {
        float beat;
        int expected; // grey 200 times the fade (the stand-in overlay image is white)
    };
    const Case cases[] = {{100, 200}, {8, 100}, {0, 0}, {viroduvererRange.start, 0}, {190, 100}}; // black mid-dip
    for (const Case& c : cases) {
        device->reset();
        device->bindWindowFramebuffer(W, H);
        glClearColor(200.0f / 255, 200.0f / 255, 200.0f / 255, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        RenderContext context = device;
        overlay->render(context, c.beat);
        EXPECT_NEAR(window().red(W / 3, H / 2), c.expected, 1) << "beat " << c.beat;
    }
}

} // namespace
