// Frame time of the deferred renderer on the test scene (a lit floor with a box, a
// point light, an ambient light and a shadow-casting sun) at 640 x 360 and 1280 x 720,
// headless. Counters: milliseconds per frame spent in each pass, and GL calls per frame.
//
// Passes are told apart by the framebuffer they draw into: every framebuffer bind
// finishes the GPU's work first and books the time since the previous bind to the target
// that was bound ("ssao_ms" holds the down-sampling too, "post_ms" the glow engine);
// rebuilding the light buffer's mipmaps is booked apart. The finishing adds a little;
// the frame time is measured without it.
#include "tests/pipeline/TestScene.h"

#include "assets/ResourceRegistry.h"
#include "platform/HiddenGLWindow.h"
#include "render/GL.h"
#include "render/GLTrace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Which pass a framebuffer's draws belong to.
std::map<GLuint, std::string> passNames;
std::map<std::string, double> passSeconds;
GLuint currentTarget = 0;
std::chrono::steady_clock::time_point since;
decltype(GLDispatch::BindFramebuffer) realBind = nullptr;
decltype(GLDispatch::GenerateMipmap) realMipmap = nullptr;

// Finishes the GPU's work and books the time since the last booking.
void book(const std::string& pass)
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    passSeconds[pass] += std::chrono::duration<double>(now - since).count();
    since = now;
}

std::string currentPass()
{
    return passNames.count(currentTarget) ? passNames[currentTarget] : "other";
}

void timedBind(GLenum target, GLuint name)
{
    book(currentPass());
    currentTarget = name;
    realBind(target, name);
}

// The light buffer's mipmaps are rebuilt while it is still bound: booked on their own.
void timedMipmap(GLenum target)
{
    book(currentPass());
    realMipmap(target);
    book("mipmaps_ms");
}

Ref<TestScene> benchScene()
{
    Ref<TestScene> scene(new TestScene);
    scene->withBox = true;
    scene->castShadow = true;
    Ref<PointLight> point(new PointLight({1, 0.8f, 0.6f}, 1, 6));
    point->transform.flags = TransformFlag::Translation;
    point->transform.position = {2, 2, 1};
    Ref<DirectionalLight> sun(new DirectionalLight({1, 1, 1}, 0.5f, 32));
    sun->transform.flags = TransformFlag::Translation | TransformFlag::Rotation;
    sun->transform.position = {7, 7, 0};
    sun->transform.rotation = {0.78539816f, -1.5707963f, 0};
    scene->sceneLights = {point, Ref<Light>(new AmbientLight({1, 1, 1}, 0.1f)), sun};
    scene->ssao = scene->glow = true;
    scene->selectComposite();
    return scene;
}

void frame(TestScene& scene, Ref<Device>& device)
{
    device->reset();
    scene.update(0);
    scene.render(device, 0);
}

void BM_DeferredFrame(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    HiddenGLWindow window("pipeline bench", width, height);
    std::string error = window.error;
    if (!window.ready() || !loadGLDispatch() || !registerPipelineResources(width, height, error)) {
        state.SkipWithError(("no context or resources: " + error).c_str());
        return;
    }
    Ref<Device> device(new Device);
    Ref<TestScene> scene = benchScene();
    if (!scene->init()) {
        state.SkipWithError("scene");
        return;
    }
    frame(*scene, device);
    glFinish();

    for (auto _ : state) {
        frame(*scene, device);
        glFinish();
    }

    // One counted frame for the call count, then timed frames split by pass.
    {
        GLTrace count(GLTrace::Mode::Count);
        frame(*scene, device);
        state.counters["gl_calls"] = double(count.count);
    }
    auto name = [](const char* registered) { return FramebufferRegistry::instance().find(registered)->name; };
    passNames = {{name("GBuffer"), "gbuffer_ms"},          {name("LBuffer"), "lights_ms"},
                 {name("shadowBuffer1"), "shadows_ms"},    {name("DSBuffer"), "ssao_ms"},
                 {name("SBuffer"), "ssao_ms"},             {name("TempBuffer"), "post_ms"},
                 {name("LightStreaksBuffer"), "post_ms"}, {0, "composition_ms"}};
    passSeconds.clear();
    realBind = gl.BindFramebuffer;
    realMipmap = gl.GenerateMipmap;
    gl.BindFramebuffer = timedBind;
    gl.GenerateMipmap = timedMipmap;
    const int timedFrames = 10;
    for (int i = 0; i < timedFrames; ++i) {
        currentTarget = 0;
        since = std::chrono::steady_clock::now();
        frame(*scene, device);
        timedBind(GL_FRAMEBUFFER, 0); // books the composition
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    gl.BindFramebuffer = realBind;
    gl.GenerateMipmap = realMipmap;
    for (const auto& [pass, seconds] : passSeconds)
        if (pass != "other")
            state.counters[pass] = seconds * 1000 / timedFrames;

    scene.reset();
    device.reset();
    destroyPipelineResources();
}
BENCHMARK(BM_DeferredFrame)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
