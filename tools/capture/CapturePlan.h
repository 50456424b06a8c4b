// Which frames a tool renders and which it keeps, and the walk over them that both the
// capture and the scene stills draw by. Frame n shows beat n / fps * 140 / 60, so
// everything that integrates over time evolves as it would at that frame rate. A kept
// frame needs the history of its scene only (or of a shorter warm-up), so rendering may
// jump forward to the first frame of that history.
#pragma once

#include "tools/capture/CaptureOptions.h"

#include <cstdint>
#include <functional>
#include <vector>

double beatOfFrame(int64_t frame, int fps);
// The first frame whose beat is not before the given one.
int64_t firstFrameFrom(double beat, int fps);

struct CaptureSegment {
    int64_t first;             // first frame to render
    std::vector<int64_t> kept; // frames to read back, ascending, all >= first
};

// sceneStart gives the first beat of the history a frame at that beat needs: the start
// of the scene active at it, or a later beat for a shorter warm-up.
using SceneStart = std::function<double(double beat)>;

// Segments in render order for the frames to keep (any order, repeats allowed). A new
// segment starts whenever the next kept frame's history begins after the frame reached.
std::vector<CaptureSegment> planCapture(std::vector<int64_t> keptFrames, int fps, const SceneStart& sceneStart);

// How many frames the segments draw, kept or not.
int64_t framesToDraw(const std::vector<CaptureSegment>& plan);

// Every frame a plan draws, in order: draw frame(), keep it when kept(), then next().
class FrameWalk {
public:
    explicit FrameWalk(std::vector<CaptureSegment> plan);

    bool done() const { return segment >= plan.size(); }
    // The frame to draw; once done, the last one drawn.
    int64_t frame() const { return current; }
    bool kept() const { return !done() && current == plan[segment].kept[keptIndex]; }
    void next();
    // How many frames the walk draws in all, kept or not.
    int64_t planned() const { return framesToDraw(plan); }

private:
    std::vector<CaptureSegment> plan;
    size_t segment = 0;
    size_t keptIndex = 0;
    int64_t current = 0;
};

// The frame that shows a still's beat: the first at or after it (so a scene starting at
// that beat shows), or the show's last frame for a beat after it.
int64_t stillFrame(double beat, int fps);

// The frames the options ask for, in the order asked: each still's frame; the first
// frame at or after every `every` beats over [from, to) that still lies before `to` for a
// storyboard; every frame whose beat lies in [from, to) for a video. Empty when no frame
// lies in the range.
std::vector<int64_t> requestedFrames(const CaptureOptions& options);
