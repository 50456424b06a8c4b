// CaptureShow: the show itself, headless and silent, on a frame clock (frame n at beat
// n / fps * 140 / 60), handing the kept frames read back from the window to a sink. What
// the sink makes of them (PNG files, a storyboard, a video) is not its business.
#pragma once

#include "app/Lyngsprett.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/CapturePlan.h"
#include "tools/capture/Image.h"
#include "tools/capture/Progress.h"
#include "render/Readback.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Takes one kept frame (top-down rows); false stops the capture as failed.
using FrameSink = std::function<bool(int64_t frame, const RgbImage& image)>;

// The first beat of the scene playing at a beat; where no scene plays, the beat itself
// (the Overlay keeps no history).
double sceneStartAt(double beat);

// The name of the scene playing at a beat, or an empty string.
std::string sceneNameAt(double beat);

class CaptureShow : public Lyngsprett {
public:
    // Rendering jumps ahead to the first frame of the scene holding the next kept frame,
    // so a still costs only its scene's history.
    CaptureShow(const CaptureOptions& options, const std::vector<int64_t>& keptFrames, FrameSink sink);

    // The options' size, no dialog, SDL's offscreen video driver.
    bool configure() override;
    void onFrame() override;
    void onRelease() override;

    // True once every kept frame reached the sink and the sink took each of them. A stop
    // signal (StopSignals) ends the capture after the frame in hand, as failed.
    bool succeeded() const { return complete() && !failed; }
    // Frames drawn, kept or not.
    int64_t framesDrawn() const { return drawn; }
    int64_t framesPlanned() const { return walk.planned(); }
    // Reports progress on `out` from the first frame on (see ProgressLine).
    void showProgress(std::FILE* out, bool terminal);

protected:
    bool openMusic() override;
    void startMusic() override;
    float readBeat() override;

private:
    bool complete() const { return walk.done(); }
    // Hands read-back frames to the sink while more than `keep` copies are pending.
    void deliver(size_t keep);

    CaptureOptions options;
    FrameWalk walk;
    FrameSink sink;
    RgbImage image;
    // Kept frames are read back one frame late, while the next is drawn.
    std::unique_ptr<WindowReadback> readback;
    std::deque<int64_t> pendingFrames;
    int64_t drawn = 0;
    bool failed = false;
    std::FILE* progressOut = nullptr;
    bool progressOnTerminal = false;
    std::optional<ProgressLine> progress;
};
