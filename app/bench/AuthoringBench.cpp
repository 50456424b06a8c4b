// authoring_bench: what live authoring costs, over the show's resources with Diruv on the
// Timeline, headless at 640 x 360. The files are saved into a copy of the data folder's
// shaders and scenes, which the authoring mode watches, so the data folder itself is
// never written.
//
//   ReloadOneProgram   a saved fragment shader to its program rebuilt (goal: under 100 ms
//                      on llvmpipe).
//   RebuildDiruv       a saved scene file to Diruv rebuilt and on the Timeline (goal:
//                      under 500 ms).
//                      Both also give "next_frame_ms", the wall time of the frame of Diruv
//                      after it, untimed: the driver may finish compiling at the first draw.
//   DiruvFrame/0, /1   a frame of Diruv with the authoring mode off and on, nothing saved:
//                      "thread_cpu_ms" is the CPU time of the show's thread per frame (the
//                      one that looks for changes), "look_percent" the share of it spent
//                      looking (with it off: what reading the thread's clock costs), and
//                      "on_vs_off_percent" how much more the frame took than with it off
//                      (goal: under 1 %; this last figure carries the machine's noise).
//   LookForChangesWhenNothingChanged   the look alone.
//
// Usage, from the build folder: app/bench/authoring_bench [--benchmark_* flags]
// Without a data folder there is nothing to measure: it says so and exits successfully.
#include "app/LiveAuthoring.h"
#include "content/show/Diruv.h"
#include "parts/Schedule.h"
#include "parts/bench/ShowHarness.h"
#include "timeline/Timeline.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string copyFolder;
ShowHarness* show = nullptr;
LiveAuthoring* authoring = nullptr;
double offFrameMilliseconds = 0; // DiruvFrame/0's figure, for /1

// The G-buffer program most of the scenes draw with.
const char* const reloadedFile = "deferred_geometry_dot3.fs";

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// Saves `file` under the copy again, with a new last line each time, so that no cache
// can hand back the last build, and applies the change; an error unless it was reloaded.
void saveAndApply(benchmark::State& state, const std::string& file, const char* comment)
{
    const std::string path = copyFolder + "/" + file;
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    int64_t save = 0;
    double nextFrameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path) << text.str() << comment << " save " << ++save << "\n";
        state.ResumeTiming();
        authoring->update(*show->device, LiveAuthoring::Clock::now() + std::chrono::seconds(1));
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        show->frame(*Timeline::instance().entries().front().part, diruvRange.start + 8);
        nextFrameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["next_frame_ms"] = nextFrameMs / double(save);
    const std::string name = fs::path(file).filename().string();
    const std::string status = authoring->statusLine(LiveAuthoring::Clock::now() + std::chrono::seconds(1));
    if (status != "reloaded " + name)
        state.SkipWithError(("unexpected outcome: " + status).c_str());
    // Back as it was, applied here, so the benchmarks after this one see no change.
    std::ofstream(path) << text.str();
    authoring->update(*show->device, LiveAuthoring::Clock::now() + std::chrono::seconds(1));
}

void ReloadOneProgram(benchmark::State& state)
{
    saveAndApply(state, std::string("shaders/") + reloadedFile, "//");
}
BENCHMARK(ReloadOneProgram)->Unit(benchmark::kMillisecond)->Iterations(10);

void RebuildDiruv(benchmark::State& state)
{
    saveAndApply(state, std::string("scenes/") + diruv::sceneFile, "#");
}
BENCHMARK(RebuildDiruv)->Unit(benchmark::kMillisecond)->Iterations(5);

void DiruvFrame(benchmark::State& state)
{
    const bool on = state.range(0) != 0;
    const BeatRange range = diruvRange;
    float beat = range.start;
    double frames = 0, lookMs = 0, frameMs = 0;
    for (auto _ : state) {
        const double start = threadCpuMilliseconds();
        if (on)
            authoring->update(*show->device);
        const double looked = threadCpuMilliseconds();
        show->frame(*Timeline::instance().entries().front().part, beat);
        frameMs += threadCpuMilliseconds() - start;
        lookMs += looked - start;
        frames += 1;
        beat += beatsPerFrame;
        if (beat >= range.end)
            beat = range.start;
    }
    const double perFrame = frameMs / frames;
    state.counters["thread_cpu_ms"] = perFrame;
    state.counters["look_percent"] = 100 * lookMs / frameMs;
    if (!on)
        offFrameMilliseconds = perFrame;
    else if (offFrameMilliseconds > 0)
        state.counters["on_vs_off_percent"] = 100 * (perFrame / offFrameMilliseconds - 1);
}
BENCHMARK(DiruvFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

void LookForChangesWhenNothingChanged(benchmark::State& state)
{
    for (auto _ : state)
        authoring->update(*show->device);
}
BENCHMARK(LookForChangesWhenNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!fs::is_directory("data/shaders")) {
        std::printf("authoring_bench: no data folder here; run it from the build folder\n");
        return 0;
    }
    std::string pattern = (fs::temp_directory_path() / "lyn-authoring-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "authoring_bench: cannot make a scratch folder\n");
        return 1;
    }
    copyFolder = pattern;
    for (const char* folder : {"shaders", "scenes"})
        fs::copy(fs::path("data") / folder, fs::path(copyFolder) / folder);

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int result = 0;
    {
        ShowHarness harness(640, 360);
        const ScheduledPart& scene = *sceneReading(diruv::sceneFile);
        Timeline::instance().add(scene.make(), scene.beats.start, scene.beats.end);
        if (!harness.ready() || !Timeline::instance().initAll()) {
            std::fprintf(stderr, "authoring_bench: %s\n", harness.ready() ? "Diruv did not build" : harness.error.c_str());
            result = 1;
        } else {
            show = &harness;
            LiveAuthoring watcher(copyFolder, std::chrono::milliseconds(0));
            authoring = &watcher;
            benchmark::RunSpecifiedBenchmarks();
        }
        Timeline::destroyInstance();
    }
    fs::remove_all(copyFolder);
    benchmark::Shutdown();
    return result;
}
