// Generator timings: each build step of the data folder on its own, and all of them run
// two at a time as the build does on a two-core machine, from an empty folder. The
// "folder_MiB" counter is the size of the data folder the build produced.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds the shell commands in a fixed order: five texture steps at indices 0 to 4, then seven
// scene steps at 5 to 11. The scene name is joined straight onto MAKE_SCENE to form the program's
// name, while the texture program takes the step as its first argument.
std::vector<std::string> steps(const std::string& out)
{
    std::vector<std::string> commands;
    for (const char* g : {"materials", "folk", "figures", "effects", "cubes"})
        commands.push_back(std::string(MAKE_TEXTURES) + " " + g + " " + out + " " + LETTERING_FONT + " " + SIGN_FONT);
    for (const char* g : {"intro", "rudu", "rirazo", "viroduverer", "diruv", "davov", "sky"})
        commands.push_back(std::string(MAKE_SCENE) + g + " " + out + " " + out);
    return commands;
}

// Returns the same path on each call and wipes it first, so a folder from an earlier call is gone
// once this runs again.
fs::path scratch()
{
    const fs::path p = fs::temp_directory_path() / "lyn_content_bench";
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

double folderMiB(const fs::path& root)
{
    uintmax_t bytes = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            bytes += e.file_size();
    return double(bytes) / (1024.0 * 1024.0);
}

void runStep(benchmark::State& state, size_t index)
{
    for (auto _ : state) {
        const fs::path out = scratch();
        // std::system blocks until the generator exits, so the iteration covers its whole run.
        if (std::system(steps(out.string())[index].c_str()) != 0)
            state.SkipWithError("generator failed");
    }
}

void BM_WholeFolderTwoAtATime(benchmark::State& state)
{
    for (auto _ : state) {
        const fs::path out = scratch();
        const std::vector<std::string> commands = steps(out.string());
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        auto worker = [&] {
            // The atomic next++ hands each command to exactly one worker. Each worker stops on its
            // first index past the end, so twelve commands leave the counter at 14.
            for (size_t i = next++; i < commands.size(); i = next++)
                if (std::system(commands[i].c_str()) != 0)
                    failed = true;
        };
        std::thread a(worker), b(worker);
        a.join();
        b.join();
        // Read after both joins, so it covers all the commands. A failure does not stop the
        // remaining ones.
        if (failed)
            state.SkipWithError("generator failed");
    }
    state.counters["folder_MiB"] = folderMiB(LYN_DATA_DIR);
}

// Must keep the order of steps(), since the position here is the index runStep uses: entry 5,
// scene_intro, runs command 5, intro.
const char* const stepNames[] = {"textures_materials", "textures_folk", "textures_figures", "textures_effects", "textures_cubes",
                                 "scene_intro", "scene_rudu", "scene_rirazo", "scene_viroduverer", "scene_diruv", "scene_davov",
                                 "scene_sky"};

// Initialising this constant registers the benchmarks before main starts. Real time is used
// because the work happens in child processes, whose CPU time the benchmark would not count.
const bool registered = [] {
    for (size_t i = 0; i < std::size(stepNames); ++i)
        benchmark::RegisterBenchmark(stepNames[i], runStep, i)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("whole_folder_two_at_a_time", BM_WholeFolderTwoAtATime)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
    return true;
}();

} // namespace

BENCHMARK_MAIN();
