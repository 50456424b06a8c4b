// FramePacer: bounds how many presented frames may wait in the GL driver, with one fence
// per frame. It owns those fences and nothing else; when a frame ends is the main loop's
// call, and it neither sleeps nor aims at a frame rate.
//
// Why a loop needs it: a buffer swap promises neither a flush nor a throttle. On a
// headless (pbuffer) surface it does neither, so a loop without vertical sync hands a
// software rasterizer frames far faster than it draws them; the backlog grows to seconds
// of work and gigabytes of binned commands, and a quit request waits behind all of it.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <deque>

class FramePacer {
public:
    explicit FramePacer(size_t framesInFlight = 2) : limit(framesInFlight) {}
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // After a frame's swap: fences it, then waits (flushing) for the oldest frames until
    // at most `framesInFlight` are unfinished. Needs the context current.
    void frameEnded();
    // Deletes the fences; call while the context is still current (the destructor makes
    // no GL calls, as the context may be gone by then).
    void release();

private:
    size_t limit;
    std::deque<GLsync> pending;
};
