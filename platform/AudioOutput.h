// AudioOutput: the sound output at 44100 Hz, 16-bit stereo, and the mixer that feeds it
// from the AudioStreams attached to it. It opens the default SDL audio device; where no
// device is usable it says so once on stderr and runs a silent output whose clock keeps
// real time, so whatever follows the music still runs in step. Decoding belongs to
// PcmTrack, playback state to AudioStream.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class AudioStream;

class AudioOutput {
public:
    static constexpr uint32_t requestedBufferFrames = 1024;

    // The silent output's time in steady-clock nanoseconds: what it reads and how it
    // waits for a deadline. Tests give it a clock they drive.
    struct SilentClock {
        std::function<int64_t()> now;
        std::function<void(int64_t)> sleepUntil;
    };
    static SilentClock realTime();

    explicit AudioOutput(SilentClock clock = realTime()) : silentTime(std::move(clock)) {}
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device, or the silent output when there is none. Output stays
    // paused until start. False only when already open.
    bool open();
    void start();
    void stop();
    // Stops, closes the device and lets go of every attached stream.
    void close();

    bool isOpen() const { return opened; }
    bool silent() const { return usingSilentClock; }
    // Frames per mix the device granted (the silent output uses the requested size).
    uint32_t bufferFrames() const { return frames; }
    // How long a mixed frame waits before it is heard: one device buffer, in whole
    // milliseconds rounded up.
    uint32_t latencyMilliseconds() const;

    void attach(AudioStream& stream);
    void detach(AudioStream& stream);

    // The manual buffer update: makes sure every attached stream has the next
    // `milliseconds` of its music decoded, waiting for its decoder if need be.
    void update(uint32_t milliseconds);

    // The mixer: sums every attached stream into `count` interleaved stereo frames,
    // clipped to 16 bits. handedAt is the steady-clock time in nanoseconds at which the
    // frames go to the device; 0 for offline rendering, where they count as played at once.
    void render(int16_t* out, uint32_t count, int64_t handedAt = 0);

private:
    static void fillDeviceBuffer(void* self, uint8_t* bytes, int length);
    void runSilentClock();

    bool opened = false;
    bool usingSilentClock = false;
    uint32_t device = 0; // SDL_AudioDeviceID
    uint32_t frames = requestedBufferFrames;

    SilentClock silentTime;
    std::thread silentClock;
    std::atomic<bool> silentRunning{false};

    // Held by the mixer while it mixes; attach and detach wait for it.
    std::mutex streamsLock;
    std::vector<AudioStream*> streams;
    std::vector<int32_t> accumulator;
};
