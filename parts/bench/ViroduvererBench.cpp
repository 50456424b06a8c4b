// Viroduverer's own costs over its range, headless at 640 x 360, run from the build folder
// (the whole frame and its split by pass are scene_bench's: `scene_bench Viroduverer`):
//
//   parts/bench/viroduverer_bench [benchmark flags]
//
//   CpuPerFrame  the CPU work outside GL drawing, as a frame of the show does it: the
//                update walk (controllers; 12 snakes and 2 pipes rebuilt into their mapped
//                buffers; the leaves stepped), the smoke, dark smoke and debris stepped
//                (3,328 particles in all), the capture camera, and the vertices of the
//                37 lights (goal: under 2 ms).
//   Capture      one burst of the harvester into a particle cloud: drawing it into the
//                capture target and spawning particles from it, finished on the GPU;
//                "captures_per_s".
// Frames step by 1/60 s of music at the show's tempo and wrap around the range.
#include "content/show/Show.h"
#include "parts/Viroduverer.h"
#include "parts/bench/ShowHarness.h"
#include "render/GL.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr float beatsPerFrame = showTempo / 60.0f / 60.0f;
constexpr float firstBurst = 278.5f;

std::unique_ptr<ShowHarness> harness;
Ref<Viroduverer> scene;
float beat = viroduvererRange.start;

float nextBeat()
{
    beat += beatsPerFrame;
    if (beat >= viroduvererRange.end)
        beat -= viroduvererRange.end - viroduvererRange.start;
    return beat;
}

void CpuPerFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const float b = nextBeat();
        scene->update(b);
        scene->stepParticles(b);
        scene->captureCamera->update(b);
        const Ref<Camera> eye = scene->camera();
        eye->updateMatrices(16.0f / 9.0f);
        scene->writeLightVertices(eye->view);
    }
}

void Capture(benchmark::State& state)
{
    scene->update(firstBurst);
    scene->captureCamera->update(firstBurst);
    RenderContext context = harness->device;
    for (auto _ : state) {
        // A beat before the first burst rewinds the schedule; the next fires it again.
        scene->clouds->render(context, firstBurst - 1, *scene->scene, scene->stateSet, scene->targetWidth,
                              scene->targetHeight);
        scene->clouds->render(context, firstBurst, *scene->scene, scene->stateSet, scene->targetWidth,
                              scene->targetHeight);
        glFinish();
    }
    state.counters["captures_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CpuPerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(Capture)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    harness = std::make_unique<ShowHarness>(640, 360);
    if (!harness->ready()) {
        std::fprintf(stderr, "viroduverer_bench: %s\n", harness->error.c_str());
        return 1;
    }
    scene = new Viroduverer;
    if (!scene->init())
        return 1;
    harness->frame(*scene, beat);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene.reset();
    harness.reset();
    return 0;
}
