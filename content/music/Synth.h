// The soundtrack's instruments: patches (what an instrument sounds like) and the voices
// that play one note of a patch, built from a few band-limited oscillators, filters and
// envelopes. Everything is deterministic: noise comes from seeded generators. What to play
// and when is the score's business; mixing and effects are the renderer's.
#pragma once

#include <cstdint>
#include <memory>

constexpr double musicSampleRate = 44100.0;

enum class Instrument {
    Kick,
    Snare,
    Clap,
    Hat,
    Crash,
    Bass,
    Pad,
    Pluck,
    Lead,
    Bell,
    Riser,
};

enum class Wave { Saw, Square, Sine };

// Everything a voice needs to know about its sound. Times are in seconds (decays and
// releases: the time to fall by 60 dB; sweeps: time constants), frequencies in Hz, filter
// envelope amounts in octaves; the renderer reads the routing part.
struct Patch {
    const char* name = "";
    Instrument instrument = Instrument::Lead;

    // Routing.
    float gain = 1;
    float pan = 0;       // -1 left .. 1 right
    float reverb = 0;    // send levels
    float delay = 0;
    bool ducked = true;  // pumped by the kick
    bool pumps = false;  // a kick that pumps the ducked sounds

    // Oscillators.
    Wave wave = Wave::Saw;
    int32_t oscillators = 1; // detuned copies, spread across the stereo field
    float detune = 0;        // cents between the outermost copies
    float sub = 0;           // sine an octave below
    float vibrato = 0;       // semitones, after a short delay
    float glide = 0;         // seconds to slide from the previous note of this patch
    float fmRatio = 0;       // bell: modulator frequency over carrier
    float fmIndex = 0;

    // Amplitude envelope.
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 1;
    float release = 0.1f;

    // Filter (low-pass) and its envelope.
    float cutoff = 20000;
    float resonance = 0;   // 0 .. 0.95
    float envelope = 0;    // octaves added at the note start
    float envelopeDecay = 0.2f;
    float drive = 0;       // soft saturation before the filter

    // Drums: a pitched body sweeping from pitchStart to pitchEnd, plus noise.
    float pitchStart = 0;
    float pitchEnd = 0;
    float pitchDecay = 0.05f;
    float noise = 0;       // noise level
    float noiseCutoff = 8000; // high-pass for the noise
};

// One note of a patch. Gate is the held length in frames; the voice then releases.
struct NoteStart {
    const Patch* patch;
    double frequency;
    double previousFrequency; // for glides; 0 when there is none
    float velocity;
    int64_t gateFrames;
    uint32_t seed;
};

class Voice {
public:
    virtual ~Voice() = default;
    // Adds `frames` stereo frames of the note to left and right. False once it is silent.
    virtual bool render(float* left, float* right, int32_t frames) = 0;
};

std::unique_ptr<Voice> makeVoice(const NoteStart& note);

// A small stereo reverb (parallel combs into all-passes, after Schroeder and Moorer).
class Reverb {
public:
    Reverb();
    ~Reverb();
    // Replaces the send signal with the wet signal.
    void process(float* left, float* right, int32_t frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// A ping-pong echo with a darkening feedback path.
class Echo {
public:
    Echo(int64_t delayFrames, float feedback);
    ~Echo();
    void process(float* left, float* right, int32_t frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
