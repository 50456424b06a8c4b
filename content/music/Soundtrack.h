// Rendering the score: every note becomes a voice at its exact frame; the voices are mixed
// into a pumped music bus and a drum bus, with shared reverb and echo, then limited and
// faded out over the last beats into 16-bit stereo at 44100 Hz. Same score, same samples.
#pragma once

#include "content/music/Score.h"

#include <cstdint>
#include <vector>

// Interleaved left/right samples, `frames` frames long (the whole music by default).
std::vector<int16_t> renderSoundtrack(const std::vector<NoteEvent>& events, int64_t frames = soundtrackFrames);

// The master gain at a frame: 1 until the fade-out begins, 0 at the end of the music.
float fadeGain(int64_t frame);
