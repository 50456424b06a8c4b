// Frame time of the deferred renderer on the test scene (a lit floor with a box, a
// point light, an ambient light and a shadow-casting sun) at 640 x 360 and 1280 x 720,
// headless. Counters: milliseconds per frame spent in each pass, and GL calls per frame.
//
// Passes are split as PassTimes (PassTimes.h) tells them apart; the frame time is
// measured without its finishing.
#include "pipeline/bench/PassTimes.h"
#include "tests/pipeline/TestScene.h"

#include "platform/HiddenGLWindow.h"
#include "render/GL.h"
#include "render/GLTrace.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

Ref<TestScene> benchScene()
{
    DeferredLook look;
    look.ssao = look.glow = true;
    Ref<TestScene> scene(new TestScene(look));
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
    PassTimes times;
    for (int i = 0; i < 10; ++i)
        times.frame([&] { frame(*scene, device); });
    times.report(state.counters);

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
