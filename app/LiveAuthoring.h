// LiveAuthoring: the show's authoring mode (--author). It watches a folder and, between
// two frames, rebuilds the programs that read a GLSL file that was saved and the scene
// that reads a saved scene file, and keeps one short line on the last reload or refusal
// for the read-out. Refusals are also printed in full on stderr, once each. It exists
// only in authoring mode: without it nothing is watched and a frame pays nothing. What a
// rebuild does is the reloaders' and the Timeline's business.
#pragma once

#include "assets/ProgramReloader.h"
#include "platform/FileWatcher.h"
#include "render/Device.h"

#include <memory>
#include <string>

class LiveAuthoring {
public:
    using Clock = FileWatcher::Clock;

    // `folder` is a data folder (with "shaders" beneath it, and "scenes", from which the
    // scenes then read their files while it lives) or a folder of GLSL sources such as
    // the ones the data folder's shaders are copied from.
    explicit LiveAuthoring(const std::string& folder, Clock::duration quietPeriod = std::chrono::milliseconds(100));
    ~LiveAuthoring();
    LiveAuthoring(const LiveAuthoring&) = delete;
    LiveAuthoring& operator=(const LiveAuthoring&) = delete;

    // False, with the reason in error(), when the folder cannot be watched.
    bool watching() const { return watcher.watching(); }
    const std::string& error() const { return watcher.error(); }

    // Applies the changes that have settled by `now`. Call between two frames, before the
    // device's per-frame reset, as the start-up builds everything before the first frame.
    // A rebuilt scene replaces the old one on the Timeline, which keeps its beats; the
    // music, and with it the beat, the pause and the loop, never notices.
    void update(Device& device, Clock::time_point now = Clock::now());

    // "reloaded blit.fs", "refused blit.fs: 0:12(3): error: ...", "reloaded diruv.lws" or
    // "refused diruv.lws: Diruv: ..." for a few seconds after it happened; empty otherwise.
    std::string statusLine(Clock::time_point now = Clock::now()) const;

private:
    void shaderChanged(const std::string& name, Device& device, Clock::time_point now);
    void sceneChanged(const std::string& name, Clock::time_point now);

    FileWatcher watcher;
    bool dataFolder;
    std::string shaderPrefix; // what a watched path starts with when it is a shader file
    ProgramReloader programs;
    std::string previousSceneFolder; // where the scenes read from before
    std::string status;
    Clock::time_point statusTime;
};
