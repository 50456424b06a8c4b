// The soundtrack's score: the show's length at its tempo in six sections that follow the
// scenes of the show, each with sounds of its own, as a list of note events. The list is
// the generator's own record of what plays when; rendering it is Soundtrack's job.
#pragma once

#include "content/music/Synth.h"
#include "content/show/Show.h"

#include <cstdint>
#include <vector>

constexpr int32_t soundtrackBeats = int32_t(showLength);
// The show's tempo at 44100 Hz: 18900 frames a beat, so every whole beat is a whole frame.
constexpr int64_t framesPerBeat = int64_t(musicSampleRate) * 60 / int64_t(showTempo);
static_assert(framesPerBeat * int64_t(showTempo) == int64_t(musicSampleRate) * 60, "a beat is not a whole frame count");
constexpr int64_t soundtrackFrames = soundtrackBeats * framesPerBeat;
// The music fades out over its last beats.
constexpr int32_t fadeOutBeats = 8;

int64_t frameOfBeat(double beat);

struct Section {
    const char* name;
    int32_t startBeat; // inclusive
    int32_t endBeat;   // exclusive
    float pump;        // how deeply the kick ducks the music, 0..1
};

struct NoteEvent {
    double beat;    // start, from the beginning of the music
    double length;  // held beats
    int32_t patch;  // index into soundtrackPatches()
    int32_t note;   // MIDI note number (drums ignore it)
    float velocity; // 0..1
    int32_t section;
};

// Contiguous, in play order, from beat 0 to soundtrackBeats.
const std::vector<Section>& soundtrackSections();
const std::vector<Patch>& soundtrackPatches();
// Every note of the music, ordered by start beat.
std::vector<NoteEvent> composeSoundtrack();
