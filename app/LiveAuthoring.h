// LiveAuthoring: the show's authoring mode (--author). It watches a folder and, between
// two frames, rebuilds the programs that read a GLSL file that was saved, and keeps one
// short line on the last reload or refusal for the read-out. Refusals are also printed in
// full on stderr, once each. It exists only in authoring mode: without it nothing is
// watched and a frame pays nothing. What a rebuild does is the reloaders' business.
#pragma once

#include "assets/ProgramReloader.h"
#include "platform/FileWatcher.h"
#include "render/Device.h"

#include <memory>
#include <string>

class LiveAuthoring {
public:
    using Clock = FileWatcher::Clock;

    // `folder` is a data folder (with "shaders" beneath it) or a folder of GLSL sources
    // such as the ones the data folder's shaders are copied from.
    explicit LiveAuthoring(const std::string& folder, Clock::duration quietPeriod = std::chrono::milliseconds(100));

    // False, with the reason in error(), when the folder cannot be watched.
    bool watching() const { return watcher.watching(); }
    const std::string& error() const { return watcher.error(); }

    // Applies the changes that have settled by `now`. Call between two frames, after the
    // device's per-frame reset.
    void update(Device& device, Clock::time_point now = Clock::now());

    // "reloaded blit.fs" or "refused blit.fs: 0:12(3): error: ...", for a few seconds
    // after it happened; empty otherwise.
    std::string statusLine(Clock::time_point now = Clock::now()) const;

private:
    void shaderChanged(const std::string& name, Device& device, Clock::time_point now);

    FileWatcher watcher;
    std::string shaderPrefix; // what a watched path starts with when it is a shader file
    ProgramReloader programs;
    std::string status;
    Clock::time_point statusTime;
};
