// authoring_bench: what live authoring costs. Reloading one of the show's programs after
// its file is saved (goal: under 100 ms on llvmpipe), and a frame's look for changes when
// nothing changed (goal: under 1 % of a frame: under 10 us, 1 % of a millisecond of CPU,
// which is less than any scene's frame takes). The programs are built from a copy of the
// data folder's shaders, so the data folder itself is never written.
//
// Usage: authoring_bench [DATA_FOLDER] [--benchmark_* flags]   (default folder: "data")
// Without the folder there is nothing to measure: it says so and exits successfully.
#include "app/LiveAuthoring.h"
#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"
#include "platform/HiddenGLWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string dataFolder = "data";
std::string copyFolder;
Device* device = nullptr;
LiveAuthoring* authoring = nullptr;

// The G-buffer program most of the scenes draw with.
const char* const reloadedFile = "deferred_geometry_dot3.fs";

void ReloadOneProgram(benchmark::State& state)
{
    const std::string path = copyFolder + "/shaders/" + reloadedFile;
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    int64_t save = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new comment each time, so no driver cache can hand back the last build.
        std::ofstream(path) << text.str() << "// save " << ++save << "\n";
        state.ResumeTiming();
        authoring->update(*device, LiveAuthoring::Clock::now() + std::chrono::seconds(1));
    }
    const std::string status = authoring->statusLine(LiveAuthoring::Clock::now() + std::chrono::seconds(1));
    if (status != std::string("reloaded ") + reloadedFile)
        state.SkipWithError(("unexpected outcome: " + status).c_str());
}
BENCHMARK(ReloadOneProgram)->Unit(benchmark::kMillisecond)->Iterations(10);

void LookForChangesWhenNothingChanged(benchmark::State& state)
{
    for (auto _ : state)
        authoring->update(*device);
}
BENCHMARK(LookForChangesWhenNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        dataFolder = argv[1];
    if (!fs::is_directory(dataFolder + "/shaders")) {
        std::printf("authoring_bench: no data folder with shaders at \"%s\"; nothing to measure\n", dataFolder.c_str());
        return 0;
    }
    std::string pattern = (fs::temp_directory_path() / "lyn-authoring-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "authoring_bench: cannot make a scratch folder\n");
        return 1;
    }
    copyFolder = pattern;
    fs::copy(dataFolder + "/shaders", copyFolder + "/shaders");

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int result = 0;
    {
        HiddenGLWindow window("authoring bench", 64, 64);
        if (!window.ready()) {
            std::fprintf(stderr, "authoring_bench: no GL 3.3 context: %s\n", window.error.c_str());
            result = 1;
        } else {
            Ref<Device> gateway(new Device);
            device = gateway.get();
            if (loadPrograms(copyFolder)) {
                LiveAuthoring watcher(copyFolder, std::chrono::milliseconds(0));
                authoring = &watcher;
                benchmark::RunSpecifiedBenchmarks();
            } else {
                result = 1;
            }
            ProgramRegistry::destroyInstance();
        }
    }
    fs::remove_all(copyFolder);
    benchmark::Shutdown();
    return result;
}
