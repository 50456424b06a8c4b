// The arithmetic behind the read-out and the authoring keys, kept pure so it can be
// checked without music or a window: the frame-rate ring, the seek base and targets,
// and the loop range order. Playing, seeking and looping the music is the Song's job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The latest 16 frame-rate samples; samples never written count as 0 in the mean.
struct FpsRing {
    float samples[16] = {};
    int32_t index = 0;

    // A frame that advanced the music by `advance` beats; a paused frame (0) adds nothing.
    void addFrame(float advance, float beatRate);
    float mean() const;
};

// The read-out's position line: the beat, the music's time in seconds and the scene that
// plays there, if any ("Beat 372.00 Time 159.43 Diruv").
std::string positionReadout(float beat);

// The beat rounded to the nearest eighth, halves upwards.
float seekBase(float beat);

// Where a seek key moves the music from the seek base, or nothing for other keys.
// Backward seeks stop at 0.
std::optional<float> seekTarget(int32_t key, float base, int32_t repeat);

struct LoopRange {
    float start;
    float end;
};

// A loop marked end first still runs forward.
LoopRange orderedLoop(LoopRange range);
