// Capture rate of the show on its frame clock: for every scene on the schedule and at
// 640 x 360 and 1280 x 720, every frame of the scene's range is drawn and read back as a
// video capture would, and the rate is reported as frames per second of wall time
// (start-up not counted). Run from the build folder, where the data folder is.
//
//   tools/capture/bench/capture_bench [--beats=N] [benchmark flags]
//
// --beats=N stops each scene after its first N beats, for a quicker look.
#include "parts/Schedule.h"
#include "tools/capture/CaptureShow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Times the frames only: from the first frame's start to the last one's end.
class TimedCapture : public CaptureShow {
public:
    using CaptureShow::CaptureShow;

    void onFrame() override
    {
        if (framesDrawn() == 0)
            first = Clock::now();
        CaptureShow::onFrame();
        last = Clock::now();
    }

    double seconds() const { return std::chrono::duration<double>(last - first).count(); }

private:
    Clock::time_point first, last;
};

float beatLimit = 0; // 0: each scene's whole range

void captureScene(benchmark::State& state, const ScheduledPart& scene, int width, int height)
{
    CaptureOptions options;
    options.output = CaptureOutput::Video;
    options.width = width;
    options.height = height;
    options.from = scene.beats.start;
    options.to = beatLimit > 0 ? std::min(scene.beats.end, scene.beats.start + beatLimit) : scene.beats.end;
    for (auto _ : state) {
        TimedCapture show(options, requestedFrames(options), [](int64_t, const RgbImage&) { return true; });
        if (!show.run() || !show.succeeded()) {
            state.SkipWithError("the capture did not finish");
            return;
        }
        state.SetIterationTime(show.seconds());
        state.counters["frames"] = double(show.framesDrawn());
        state.counters["fps"] = double(show.framesDrawn()) / show.seconds();
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--beats=", 8) == 0) {
            beatLimit = std::strtof(argv[i] + 8, nullptr);
        } else {
            std::fprintf(stderr, "capture_bench: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    const struct {
        int width, height;
    } sizes[] = {{640, 360}, {1280, 720}};
    for (const ScheduledPart& scene : showScenes())
        for (const auto& size : sizes) {
            const std::string name = "Capture/" + std::string(scene.name) + "/" + std::to_string(size.width) + "x"
                + std::to_string(size.height);
            benchmark::RegisterBenchmark(name.c_str(), captureScene, scene, size.width, size.height)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
