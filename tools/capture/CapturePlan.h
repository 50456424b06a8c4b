// Which frames the capture renders and which it keeps. Frame n shows beat
// n / fps * 140 / 60, so everything that integrates over time evolves as it would at that
// frame rate. A kept frame needs the history of its scene only, so rendering may jump
// forward to the first frame of the scene that holds the next kept frame.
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

// sceneStart gives the first beat of the scene active at a beat.
using SceneStart = std::function<double(double beat)>;

// Segments in render order for the frames to keep (any order, repeats allowed). A new
// segment starts whenever the next kept frame's scene begins after the frame reached.
std::vector<CaptureSegment> planCapture(std::vector<int64_t> keptFrames, int fps, const SceneStart& sceneStart);

// How many frames the segments draw, kept or not.
int64_t framesToDraw(const std::vector<CaptureSegment>& plan);

// The frame that shows a still's beat: the first at or after it (so a scene starting at
// that beat shows), or the show's last frame for a beat after it.
int64_t stillFrame(double beat, int fps);

// The frames the options ask for, in the order asked: each still's frame; the first
// frame at or after every `every` beats over [from, to) that still lies before `to` for a
// storyboard; every frame whose beat lies in [from, to) for a video. Empty when no frame
// lies in the range.
std::vector<int64_t> requestedFrames(const CaptureOptions& options);
