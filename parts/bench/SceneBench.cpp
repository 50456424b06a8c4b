// A scheduled scene's costs over its range, headless at 640 x 360 (llvmpipe on the CI
// machine), run from the build folder:
//
//   parts/bench/scene_bench NAME [benchmark flags]
//
//   LaunchToFirstFrame  process start to the first finished frame of the scene: window and
//                       context, the music loaded, all five registry fills over the whole
//                       data folder, the scene built (goal: under 3 s).
//   CpuPerFrame         the CPU work outside GL drawing: the update walk (controllers,
//                       tubes rebuilt into their mapped buffers, particles stepped and
//                       uploaded) and the light vertices (goal: under 2 ms).
//   Frame               a whole frame finished on the GPU; "fps", "process_cpu_ms" (the
//                       CPU time of all the process's threads per frame, llvmpipe's
//                       rasterizer threads included, which a busy machine disturbs far
//                       less than the wall-clock time) and the milliseconds of each pass
//                       (PassTimes), measured over extra frames after the timed ones.
// Frames step by 1/60 s of music at the show's tempo and wrap around the range.
#include "content/show/Show.h"
#include "parts/Schedule.h"
#include "parts/bench/ShowHarness.h"
#include "pipeline/DeferredScene.h"
#include "pipeline/bench/PassTimes.h"
#include "timeline/Song.h"
#include "timeline/SoundDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

const auto launch = std::chrono::steady_clock::now();

struct Show {
    std::unique_ptr<ShowHarness> harness;
    Ref<SoundDevice> sound;
    Ref<Song> song;
    Ref<Part> scene;
    BeatRange range{};
    double secondsToFirstFrame = 0;
    float beat = 0;

    float nextBeat()
    {
        beat += beatsPerFrame;
        if (beat >= range.end)
            beat -= range.end - range.start;
        return beat;
    }
};

Show* show = nullptr;

bool start(const char* name)
{
    const ScheduledPart* entry = sceneNamed(name);
    if (!entry) {
        std::fprintf(stderr, "scene_bench: no scene \"%s\" on the schedule\n", name);
        return false;
    }
    show = new Show;
    show->range = entry->beats;
    show->beat = entry->beats.start;
    show->harness = std::make_unique<ShowHarness>(640, 360);
    if (!show->harness->ready()) {
        std::fprintf(stderr, "scene_bench: %s\n", show->harness->error.c_str());
        return false;
    }
    show->sound = new SoundDevice;
    if (!show->sound->open() || !(show->song = Song::load("data/music/Haustdans-Tone_Smed.mp3", *show->sound))) {
        std::fprintf(stderr, "scene_bench: no music\n");
        return false;
    }
    show->scene = entry->make();
    if (!show->scene->init())
        return false;
    show->harness->frame(*show->scene, show->beat);
    show->secondsToFirstFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - launch).count();
    return true;
}

void LaunchToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.counters["seconds"] = show->secondsToFirstFrame;
}

void CpuPerFrame(benchmark::State& state)
{
    Part& scene = *show->scene;
    auto* deferred = dynamic_cast<DeferredScene*>(&scene);
    for (auto _ : state) {
        scene.update(show->nextBeat());
        if (const Ref<Camera> eye = deferred ? deferred->camera() : Ref<Camera>()) {
            eye->updateMatrices(16.0f / 9.0f);
            deferred->writeLightVertices(eye->view);
        }
    }
}

double processCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Frame(benchmark::State& state)
{
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state)
        show->harness->frame(*show->scene, show->nextBeat());
    state.counters["process_cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000 / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    PassTimes times;
    for (int i = 0; i < 10; ++i)
        times.frame([] { show->harness->frame(*show->scene, show->nextBeat()); });
    times.report(state.counters);
}

} // namespace

BENCHMARK(LaunchToFirstFrame)->Iterations(1);
BENCHMARK(CpuPerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: scene_bench NAME [benchmark flags]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!start(argv[1]))
        return 1;
    // The scene's name is ours, not the benchmark library's.
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    show->scene.reset();
    delete show;
    return 0;
}
