// The rate of Viroduverer's captures, headless at 640 x 360, run from the build folder:
//
//   parts/bench/viroduverer_bench [benchmark flags]
//
//   Capture  one burst of the harvester into a particle cloud: drawing it into the capture
//            target and spawning particles from it, finished on the GPU; "captures_per_s".
//
// The CPU work of a frame outside GL (the update walk with its 12 snakes and 2 pipes, the
// 4 particle systems of 3,328 particles in all, the 37 lights' vertices) and the frame
// rate with its split by pass are scene_bench's: `scene_bench Viroduverer`.
#include "content/show/Show.h"
#include "parts/Viroduverer.h"
#include "parts/bench/ShowHarness.h"
#include "render/GL.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr float firstBurst = 278.5f;

std::unique_ptr<ShowHarness> harness;
Ref<Viroduverer> scene;

void Capture(benchmark::State& state)
{
    scene->update(firstBurst);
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
    harness->frame(*scene, viroduvererRange.start);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene.reset();
    harness.reset();
    return 0;
}
