// PassTimes: where a deferred frame's time goes, told apart by the framebuffer each pass
// draws into. While one is alive, every framebuffer bind finishes the GPU's work first and
// books the time since the previous bind to the pass of the target that was bound
// ("ssao_ms" holds the down-sampling too, "post_ms" the glow engine and the credits or
// other text drawn into "TempBuffer"); rebuilding the light buffer's mipmaps is booked
// apart. The finishing adds a little: measure frame rates without it.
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
    PassTimes();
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
