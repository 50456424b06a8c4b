// SoundDevice: the show's sound output, opened once at 44100 Hz and started, and the
// latency that the music clock subtracts so that the beat follows what is heard. Songs
// play through it; mixing and the device itself are AudioOutput's.
#pragma once

#include "platform/AudioOutput.h"
#include "scene/Object.h"

#include <cstdint>

class SoundDevice : public Object {
public:
    ~SoundDevice() override;

    // Opens and starts the default output (a silent one where there is no device).
    bool open();
    // The output latency in milliseconds; 0 before open.
    uint32_t latencyMilliseconds() const { return latency; }
    bool isStarted() const { return started; }
    AudioOutput& output() { return audio; }
    // The per-frame buffer update: the next `milliseconds` of every song are decoded.
    void update(uint32_t milliseconds) { audio.update(milliseconds); }

private:
    AudioOutput audio;
    uint32_t latency = 0;
    bool started = false;
};
