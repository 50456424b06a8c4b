// Diruv's costs over its range (diruvRange), headless at 640 x 360 (llvmpipe on the CI
// machine), run from the build folder:
//   LaunchToFirstFrame  process start to the first finished frame of Diruv: window and
//                       context, the music loaded, all five registry fills over the whole
//                       data folder, the scene built (goal: under 3 s).
//   CpuPerFrame         the CPU work outside GL drawing: the update walk (controllers,
//                       six worms rebuilt into their mapped buffers) and the light
//                       vertices (goal: under 2 ms).
//   Frame               a whole frame finished on the GPU; "fps" (goal: 15 or better),
//                       and "process_cpu_ms": the CPU time of all the process's threads
//                       per frame, llvmpipe's rasterizer threads included, which a busy
//                       machine disturbs far less than the wall-clock time.
// Frames step by 1/60 s of music at the show's tempo and wrap around the range.
#include "content/show/Show.h"
#include "parts/Diruv.h"
#include "parts/bench/ShowHarness.h"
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

constexpr float beatsPerFrame = showTempo / 60.0f / 60.0f;

struct Show {
    std::unique_ptr<ShowHarness> harness;
    Ref<SoundDevice> sound;
    Ref<Song> song;
    Ref<Diruv> diruv;
    double secondsToFirstFrame = 0;
    float beat = diruvRange.start;

    float nextBeat()
    {
        beat += beatsPerFrame;
        if (beat >= diruvRange.end)
            beat -= diruvRange.end - diruvRange.start;
        return beat;
    }
};

Show* show = nullptr;

bool start()
{
    show = new Show;
    show->harness = std::make_unique<ShowHarness>(640, 360);
    if (!show->harness->ready()) {
        std::fprintf(stderr, "diruv_bench: %s\n", show->harness->error.c_str());
        return false;
    }
    show->sound = new SoundDevice;
    if (!show->sound->open() || !(show->song = Song::load("data/music/Haustdans-Tone_Smed.mp3", *show->sound))) {
        std::fprintf(stderr, "diruv_bench: no music\n");
        return false;
    }
    show->diruv = new Diruv;
    if (!show->diruv->init())
        return false;
    show->harness->frame(*show->diruv, diruvRange.start);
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
    Diruv& diruv = *show->diruv;
    for (auto _ : state) {
        diruv.update(show->nextBeat());
        const Ref<Camera> eye = diruv.camera();
        eye->updateMatrices(16.0f / 9.0f);
        diruv.writeLightVertices(eye->view);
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
        show->harness->frame(*show->diruv, show->nextBeat());
    state.counters["process_cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000 / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(LaunchToFirstFrame)->Iterations(1);
BENCHMARK(CpuPerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!start())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    show->diruv.reset();
    delete show;
    return 0;
}
