// PassTimes: where a deferred frame's time goes, told apart by the framebuffer each pass
// draws into. While one is alive, every framebuffer bind finishes the GPU's work first and
// books the time since the previous bind to the pass of the target that was bound
// ("update_ms" holds the update walk and the CPU work before the first bind,
// "scene_targets_ms" what a scene draws into targets of its own, "ssao_ms" holds the
// down-sampling too, "post_ms" the glow engine and the credits or
// other text drawn into "TempBuffer"); rebuilding the light buffer's mipmaps is booked
// apart. The finishing adds a little: measure frame rates without it.
// Split by program as well, the passes after the geometry and shadow maps are also told
// apart by the program that drew ("lights_ms/deferred_pointlight", "post_ms/glow"...), so
// each light type, engine and scene-owned pass gets its own figure.
//
//     PassTimes times;                  // after the framebuffers are registered
//     for (...) times.frame([&] { draw one frame; });
//     times.report(state.counters);     // milliseconds per frame, by pass
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

class PassTimes {
public:
    explicit PassTimes(bool byProgram = false);
    ~PassTimes();
    PassTimes(const PassTimes&) = delete;
    PassTimes& operator=(const PassTimes&) = delete;

    // Draws one frame (ending on the window's buffer) and books it.
    void frame(const std::function<void()>& draw);
    // Milliseconds per booked frame, by pass.
    void report(benchmark::UserCounters& counters) const;

    std::map<std::string, double> seconds;
    int frames = 0;
};
