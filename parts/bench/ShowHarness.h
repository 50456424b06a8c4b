// A headless stand-in for the show's start-up, to measure and look at scenes: a hidden GL
// 3.3 window, the device, the noise tables and the five registry fills over "data" in the
// working directory. Not the show: no music, no dialog, no Timeline.
#pragma once

#include "content/show/Show.h"
#include "platform/HiddenGLWindow.h"
#include "render/Device.h"
#include "timeline/Part.h"

#include <cstdint>
#include <string>
#include <vector>

// The tools' frame step: 1/60 s of music at the show's tempo, in beats.
constexpr float beatsPerFrame = showTempo / 60.0f / 60.0f;

class ShowHarness {
public:
    // Opens the window and fills everything; `error` says what failed.
    ShowHarness(int32_t width, int32_t height);
    ~ShowHarness();
    ShowHarness(const ShowHarness&) = delete;
    ShowHarness& operator=(const ShowHarness&) = delete;

    bool ready() const { return error.empty(); }

    // One frame of a Part at a beat, finished on the GPU.
    void frame(Part& part, float beat) { frame({&part}, beat); }
    // One frame of Parts updated and drawn in turn at a beat, as the show's Timeline
    // does (a scene, then the Overlay), finished on the GPU.
    void frame(const std::vector<Part*>& parts, float beat);
    // The window's pixels, top row first, RGB.
    std::vector<uint8_t> pixels() const;

    int32_t width, height;
    std::string error;
    Ref<Device> device;

private:
    HiddenGLWindow window;
};
