/*
 * Frame advances become a smoothed frame rate, a beat becomes a line of text, and a seek key
 * shifts the eighth-beat base from seekBase by its repeat count.
 */
#include "app/Authoring.h"

#include "parts/Schedule.h"
#include "platform/KeyCodes.h"
#include "timeline/Song.h"

#include <cmath>
#include <cstdio>
#include <utility>

void FpsRing::addFrame(float advance, float beatRate)
{
    // Negated so that NaN is skipped along with zero, which would divide by zero below.
    if (!(advance > 0))
        return;
    const double seconds = secondsAtBeat(advance, beatRate);
    samples[index] = static_cast<float>(1.0 / seconds);
    index = (index + 1) % 16;
}

float FpsRing::mean() const
{
    float sum = 0;
    for (float sample : samples)
        sum += sample;
    // Always a sixteenth: four samples of 60 in a fresh ring read 15.
    return sum * 0.0625f;
}

std::string positionReadout(float beat)
{
    const ScheduledPart* scene = sceneAt(beat);
    char line[96];
    std::snprintf(line, sizeof line, "Beat %.2f Time %.2f%s%s", double(beat), secondsAtBeat(beat, showBeatRate),
                  scene ? " " : "", scene ? scene->name : "");
    return line;
}

float seekBase(float beat)
{
    // 3.3 gives floor(26.9) / 8 = 3.25.
    return std::floor(beat * 8 + 0.5f) / 8;
}

std::optional<float> seekTarget(int32_t key, float base, int32_t repeat)
{
    // From 0.25, Left with repeat 3 gives -0.125, held at 0.
    const auto notBeforeStart = [](float beat) { return beat > 0 ? beat : 0.0f; };
    switch (key) {
    case KeyCode::Right: return base + repeat * 0.125f;
    case KeyCode::Left: return notBeforeStart(base - repeat * 0.125f);
    case KeyCode::PageUp: return base + repeat;
    case KeyCode::PageDown: return notBeforeStart(base - repeat);
    default: return std::nullopt;
    }
}

LoopRange orderedLoop(LoopRange range)
{
    if (range.start > range.end)
        std::swap(range.start, range.end);
    return range;
}
