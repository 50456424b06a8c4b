// frame_cost [WIDTHxHEIGHT...]: where the time of a frame goes, for every scene of the
// show, headless (llvmpipe on a machine without a GPU), from the data folder in the
// working directory: run it from the build folder. Sizes default to 640x360 and 1280x720;
// each is measured in its own process.
//
// For each size it prints one Markdown table: a column per scene, a row per pass (the
// whole frame, then the geometry pass, shadow maps, each light program, the light
// buffer's mipmaps, each post engine, the composition and the scene's own programs), each
// cell in milliseconds and in "full-screen passes": the cost of one pass over the whole
// window that reads one texture, measured in the same run, so figures from machines of
// different speed compare.
//
// Each scene is sampled at six points spread over its range: its simulation runs up to
// the point at the show's frame step, then two frames are timed whole and two more are
// split by pass (PassTimes, which finishes the GPU's work at each boundary).
#include "assets/ResourceRegistry.h"
#include "parts/Schedule.h"
#include "parts/bench/ShowHarness.h"
#include "pipeline/UnitQuad.h"
#include "pipeline/bench/PassTimes.h"
#include "render/GL.h"
#include "render/SamplerSet.h"
#include "render/Uniform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int samplePoints = 6;
constexpr int warmupBeats = 2;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One pass over the whole window reading one texture, the unit of the tables.
double fullScreenPassMs(ShowHarness& show)
{
    Ref<Program> program = ProgramRegistry::instance().find("texture_blit");
    SamplerBinding binding;
    binding.setProgram(program);
    binding.newSet();
    binding.bind("tex", TextureRegistry::instance().find("diffuse_specular"));
    Ref<VertexBuffer> quad = makeUnitQuad();
    Device& device = *show.device;
    device.reset();
    device.bindFramebuffer(FramebufferRegistry::instance().find("LBuffer"));
    device.applyBlendState(BlendState());
    device.applyDepthStencilState(DepthStencilState());
    device.applyRasterizerState(RasterizerState());
    device.useProgram(program);
    setUniform(*program, "color", {1, 1, 1, 1});
    device.bindSamplerSet(binding.set);
    constexpr int warmup = 5, timed = 40;
    for (int i = 0; i < warmup; ++i)
        drawUnitQuad(device, quad);
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < timed; ++i) {
        drawUnitQuad(device, quad);
        glFinish();
    }
    const double ms = millisecondsSince(start) / timed;
    device.reset();
    return ms;
}

struct SceneCost {
    std::string name;
    double frameMs = 0;
    std::map<std::string, double> passMs;
};

// "lights_ms/deferred_pointlight" reads "lights: deferred_pointlight".
std::string rowName(std::string key)
{
    const size_t suffix = key.find("_ms");
    if (suffix != std::string::npos)
        key.replace(suffix, 3, key.size() > suffix + 3 ? ":" : "");
    std::replace(key.begin(), key.end(), '/', ' ');
    return key;
}

SceneCost measure(ShowHarness& show, const ScheduledPart& entry)
{
    SceneCost cost;
    cost.name = entry.name;
    Ref<Part> scene = entry.make();
    if (!scene->init()) {
        std::fprintf(stderr, "frame_cost: %s could not be built\n", entry.name);
        return cost;
    }
    const float length = entry.beats.end - entry.beats.start;
    int wholeFrames = 0;
    for (int point = 0; point < samplePoints; ++point) {
        const float at = entry.beats.start + length * (float(point) + 0.5f) / samplePoints;
        float beat = std::max(entry.beats.start, at - warmupBeats);
        for (; beat < at; beat += beatsPerFrame)
            scene->update(beat);
        for (int i = 0; i < 2; ++i, ++wholeFrames, beat += beatsPerFrame) {
            const Clock::time_point start = Clock::now();
            show.frame(*scene, beat);
            cost.frameMs += millisecondsSince(start);
        }
        PassTimes times(true);
        for (int i = 0; i < 2; ++i, beat += beatsPerFrame)
            times.frame([&] { show.frame(*scene, beat); });
        for (const auto& [pass, seconds] : times.seconds)
            cost.passMs[pass] += seconds * 1000 / times.frames / samplePoints;
    }
    cost.frameMs /= wholeFrames;
    scene->release();
    return cost;
}

void printTable(int width, int height, double unitMs, const std::vector<SceneCost>& scenes)
{
    std::printf("\n### %d x %d — one full-screen pass reading one texture: %.2f ms\n\n", width, height, unitMs);
    std::printf("| ms (full-screen passes) |");
    for (const SceneCost& scene : scenes)
        std::printf(" %s |", scene.name.c_str());
    std::printf("\n|---|");
    for (size_t i = 0; i < scenes.size(); ++i)
        std::printf("---:|");
    auto cell = [&](double ms) { std::printf(" %.1f (%.1f) |", ms, ms / unitMs); };
    std::printf("\n| **frame** |");
    for (const SceneCost& scene : scenes)
        cell(scene.frameMs);
    std::printf("\n| fps |");
    for (const SceneCost& scene : scenes)
        std::printf(" %.1f |", 1000 / scene.frameMs);
    // Rows under a twentieth of a millisecond everywhere are bookkeeping noise (the
    // moments between a target's bind and its first program).
    std::map<std::string, bool> rows;
    for (const SceneCost& scene : scenes)
        for (const auto& entry : scene.passMs)
            rows[entry.first] = rows[entry.first] || entry.second >= 0.05;
    for (const auto& row : rows) {
        if (!row.second)
            continue;
        std::printf("\n| %s |", rowName(row.first).c_str());
        for (const SceneCost& scene : scenes) {
            auto found = scene.passMs.find(row.first);
            if (found == scene.passMs.end())
                std::printf(" |");
            else
                cell(found->second);
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

int measureSize(int width, int height)
{
    ShowHarness show(width, height);
    if (!show.ready()) {
        std::fprintf(stderr, "frame_cost: %s\n", show.error.c_str());
        return 1;
    }
    const double unitMs = fullScreenPassMs(show);
    std::vector<SceneCost> scenes;
    for (const ScheduledPart& entry : showScenes()) {
        std::fprintf(stderr, "frame_cost: %s at %d x %d\n", entry.name, width, height);
        scenes.push_back(measure(show, entry));
    }
    printTable(width, height, unitMs, scenes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<std::string> sizes(argv + 1, argv + argc);
    if (sizes.empty())
        sizes = {"640x360", "1280x720"};
    int status = 0;
    for (const std::string& size : sizes) {
        int width = 0, height = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "usage: frame_cost [WIDTHxHEIGHT...]\n");
            return 2;
        }
        // A fresh process per size: the registries and the window are sized once.
        const pid_t child = fork();
        if (child == 0)
            _exit(measureSize(width, height));
        int childStatus = 0;
        if (child < 0 || waitpid(child, &childStatus, 0) < 0 || !WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
            status = 1;
    }
    return status;
}
