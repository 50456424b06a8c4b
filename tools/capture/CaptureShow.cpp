#include "tools/capture/CaptureShow.h"

#include "parts/Schedule.h"
#include "platform/StopSignals.h"

#include <cstdlib>

double sceneStartAt(double beat)
{
    // The beat as the show sees it: a frame is drawn at the float beat.
    const ScheduledPart* scene = sceneAt(float(beat));
    return scene ? double(scene->beats.start) : beat;
}

std::string sceneNameAt(double beat)
{
    const ScheduledPart* scene = sceneAt(float(beat));
    return scene ? scene->name : "";
}

namespace {

// The show's own options that the capture passes on: only the shadow choice.
ShowOptions showOptionsOf(const CaptureOptions& capture)
{
    ShowOptions show;
    show.shadows = capture.shadows;
    return show;
}

} // namespace

CaptureShow::CaptureShow(const CaptureOptions& options, const std::vector<int64_t>& keptFrames, FrameSink sink)
    : Lyngsprett(showOptionsOf(options)), options(options), walk(planCapture(keptFrames, options.fps, sceneStartAt)),
      sink(std::move(sink)),
      image(options.width, options.height)
{
}

bool CaptureShow::configure()
{
    // Headless whatever the environment says: the capture never opens a visible window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings record;
    record.title = "Lyngsprett capture";
    record.width = options.width;
    record.height = options.height;
    record.fullscreen = false;
    record.verticalSync = false;
    record.resizable = false;
    record.glVersionLevel = 4;
    settings = record;
    return true;
}

bool CaptureShow::openMusic()
{
    return true; // the frame clock needs no audio output
}

void CaptureShow::startMusic() {}

float CaptureShow::readBeat()
{
    return float(beatOfFrame(walk.frame(), options.fps));
}

void CaptureShow::onFrame()
{
    // Also the frames the loop still asks for between the quit request and the window
    // closing, and the first one of an empty plan.
    if (complete() || failed || stopSignal()) {
        failed = failed || !complete();
        requestQuit();
        return;
    }
    // Loading is over (the frame defers stop signals from here on).
    if (drawn == 0 && progressOut)
        progress.emplace(walk.planned(), progressOut, progressOnTerminal, monotonicSeconds());
    Lyngsprett::onFrame();
    ++drawn;
    if (progress)
        progress->update(drawn, monotonicSeconds());
    if (!readback)
        readback = std::make_unique<WindowReadback>(image.width, image.height);
    if (walk.kept()) {
        deliver(1);
        readback->start();
        pendingFrames.push_back(walk.frame());
    } else {
        deliver(0);
    }
    walk.next();
    if (complete())
        deliver(0);
    if (complete() || failed)
        requestQuit();
}

void CaptureShow::deliver(size_t keep)
{
    while (!failed && readback->pending() > keep) {
        failed = !readback->takeOldest(image.pixels);
        flipRows(image);
        failed = failed || !sink(pendingFrames.front(), image);
        pendingFrames.pop_front();
    }
}

void CaptureShow::showProgress(std::FILE* out, bool terminal)
{
    progressOut = out;
    progressOnTerminal = terminal;
}

void CaptureShow::onRelease()
{
    if (progress)
        progress->finish(drawn, monotonicSeconds());
    // The buffers go with the GL context; frames still pending belong to a failed run.
    readback.reset();
    pendingFrames.clear();
    Lyngsprett::onRelease();
}
