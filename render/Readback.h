// Reading the window's back buffer into memory, for offline capture of the show.
// Only the copy: what to do with the pixels (files, video) is the caller's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The back buffer's bottom-left width x height pixels as RGB bytes, rows bottom first as
// GL stores them, tightly packed. Leaves the draw framebuffer binding alone. Waits for
// the frame to be finished.
void readWindowPixels(int width, int height, std::vector<uint8_t>& rgb);

// The same copy without waiting for it: each started frame goes into one of two
// pixel-buffer objects, in turn, and is taken out later, so the GL driver copies a frame
// while the next one is built. At most two copies are pending; take the older one before
// a third starts. Needs the GL context from construction to destruction; leaves the pixel
// pack buffer unbound between calls.
class WindowReadback {
public:
    WindowReadback(int width, int height);
    ~WindowReadback();
    WindowReadback(const WindowReadback&) = delete;
    WindowReadback& operator=(const WindowReadback&) = delete;

    // Starts copying the back buffer as it is now; false (and nothing started) when two
    // copies are pending already.
    bool start();
    // Copies started and not yet taken.
    size_t pending() const { return inFlight.size(); }
    // The oldest pending copy as `readWindowPixels` gives it, waiting for it if need be;
    // false when none is pending.
    bool takeOldest(std::vector<uint8_t>& rgb);

private:
    int width, height;
    uint32_t buffers[2] = {0, 0};
    std::deque<uint32_t> inFlight;
    int next = 0;
};
