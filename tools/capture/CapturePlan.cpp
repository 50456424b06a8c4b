/*
 * Converts between beats and frame numbers and decides which frames are drawn. The options become
 * a list of wanted frames, planCapture groups these into segments that start early enough for
 * their history, and FrameWalk steps through the segments one frame at a time. Every conversion
 * goes through beatOfFrame, so planning and drawing agree on the beat of a frame.
 */
#include "tools/capture/CapturePlan.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double beatsPerSecond = double(showTempo) / 60.0;
}

double beatOfFrame(int64_t frame, int fps)
{
    return double(frame) / fps * beatsPerSecond;
}

int64_t firstFrameFrom(double beat, int fps)
{
    // At 140 beats a minute and 30 fps, beat 8 falls at 102.86 frames and gives frame 103.
    int64_t frame = int64_t(std::ceil(beat / beatsPerSecond * fps));
    // Guard the rounding of the division either way.
    while (frame > 0 && beatOfFrame(frame - 1, fps) >= beat)
        --frame;
    while (beatOfFrame(frame, fps) < beat)
        ++frame;
    return frame;
}

std::vector<CaptureSegment> planCapture(std::vector<int64_t> kept, int fps, const SceneStart& sceneStart)
{
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    std::vector<CaptureSegment> segments;
    int64_t reached = -1; // last frame the current segment renders so far
    for (int64_t frame : kept) {
        // The lookup may round the beat up to a scene start just after this frame; the minimum
        // keeps the segment from starting past the frame it must keep. With frame 100 reached, a
        // history from 101 continues the segment, and one from 102 opens a new one.
        const int64_t sceneFirst = std::min(frame, firstFrameFrom(sceneStart(beatOfFrame(frame, fps)), fps));
        if (segments.empty() || sceneFirst > reached + 1)
            segments.push_back({sceneFirst, {}});
        segments.back().kept.push_back(frame);
        reached = frame;
    }
    return segments;
}

int64_t framesToDraw(const std::vector<CaptureSegment>& plan)
{
    int64_t frames = 0;
    for (const CaptureSegment& segment : plan)
        frames += segment.kept.back() - segment.first + 1;
    return frames;
}

FrameWalk::FrameWalk(std::vector<CaptureSegment> segments) : plan(std::move(segments))
{
    if (!plan.empty())
        current = plan.front().first;
}

// Relies on each segment keeping at least one frame, as planCapture ensures. A segment ends with
// its last kept frame.
void FrameWalk::next()
{
    if (done())
        return;
    if (kept())
        ++keptIndex;
    if (keptIndex < plan[segment].kept.size()) {
        ++current;
        return;
    }
    keptIndex = 0;
    if (++segment < plan.size())
        current = plan[segment].first;
}

int64_t stillFrame(double beat, int fps)
{
    const int64_t frame = firstFrameFrom(beat, fps);
    return beatOfFrame(frame, fps) < showLength ? frame : firstFrameFrom(showLength, fps) - 1;
}

std::vector<int64_t> requestedFrames(const CaptureOptions& o)
{
    std::vector<int64_t> frames;
    switch (o.output) {
    case CaptureOutput::Stills:
        for (float beat : o.stillBeats)
            frames.push_back(stillFrame(beat, o.fps));
        break;
    case CaptureOutput::Storyboard:
        // Counted, not summed, so that a long sheet does not drift off the grid.
        for (int64_t i = 0; o.from + double(i) * o.every < o.to; ++i) {
            // Rounding up to a whole frame can carry the last step to the range's end or past it,
            // hence the second test.
            const int64_t frame = firstFrameFrom(o.from + double(i) * o.every, o.fps);
            if (beatOfFrame(frame, o.fps) < o.to)
                frames.push_back(frame);
        }
        break;
    case CaptureOutput::Video:
        for (int64_t f = firstFrameFrom(o.from, o.fps); beatOfFrame(f, o.fps) < o.to; ++f)
            frames.push_back(f);
        break;
    }
    return frames;
}
