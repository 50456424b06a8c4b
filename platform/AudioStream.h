// AudioStream: one PcmTrack being played: play and stop, the play position, a loop flag,
// and notifications at stream positions that run on the mixing thread at their exact
// frame. Positions are byte offsets in the 16-bit stereo stream (4 bytes a frame).
// It opens no device: an AudioOutput mixes the streams attached to it, and tests can mix
// one offline.
#pragma once

#include "platform/PcmTrack.h"
#include "platform/Seqlock.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class AudioOutput;

class AudioStream {
public:
    static constexpr uint32_t bytesPerFrame = PcmTrack::channels * sizeof(int16_t);
    // Runs on the mixing thread; it may move the position (setPosition) of its stream.
    using PositionSync = void (*)(AudioStream& stream, void* user);

    explicit AudioStream(std::unique_ptr<PcmTrack> track);
    // Leaves the output it is attached to first, so no mix can touch it afterwards.
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    static double bytesToSeconds(uint64_t bytes);
    // To the nearest whole frame; negative times give 0, and times far beyond any music
    // a position past every stream's end.
    static uint64_t secondsToBytes(double seconds);

    // The clock of handedAt and position(): steady-clock nanoseconds.
    static int64_t steadyNanoseconds();

    uint64_t length() const { return track->frames() * bytesPerFrame; }
    // The position playing at `now` (steady-clock nanoseconds). Between two mixes it runs
    // on with the clock from the first of the frames last handed to the device and stops
    // at their end, so it moves smoothly and never passes what was handed over. Safe to
    // call while the mixer runs.
    uint64_t position(int64_t now = steadyNanoseconds()) const;
    // Just past the last frame handed to the device: where position() will have arrived
    // once those frames have played.
    uint64_t handedEnd() const;
    // Moves the play position (rounded down to a frame); false, and nothing changes, when
    // the position lies beyond the length.
    bool setPosition(uint64_t bytes);
    // Starts mixing, from the beginning when restart is set, else from the position.
    void play(bool restart);
    // Stops mixing; the position stays where playback was.
    void stop();
    bool playing() const;
    // With the flag set, playback that reaches the end goes on at the start without a gap.
    // Without it, playback goes on past the end in silence and the position keeps counting,
    // so a clock driven by the stream passes the end of the music.
    void setLooping(bool looping);

    // Calls `sync` each time playback reaches `bytes` by playing up to it (not by a jump
    // onto it), before the frame there is mixed. Returns its handle, never 0.
    uint32_t addPositionSync(uint64_t bytes, PositionSync sync, void* user);
    void removeSync(uint32_t handle);

    // Blocks until the next `milliseconds` of music from the position on are decoded.
    void prepare(uint32_t milliseconds);

    // The mixer's side: adds `frames` stereo frames from the play position to the
    // accumulator, as handed to the device at handedAt (steady-clock nanoseconds; 0 for
    // frames that count as played at once, as in offline rendering).
    void mixInto(int32_t* accumulator, uint32_t frames, int64_t handedAt);

private:
    friend class AudioOutput;

    struct Segment {
        uint64_t start;
        uint64_t frames;
    };
    // The runs of stream frames that the latest mix handed over, in playing order (a loop
    // wrap splits a mix into runs), with the time they were handed over.
    struct Handed {
        static constexpr uint32_t maxSegments = 4;
        int64_t at = 0;
        uint32_t count = 0;
        Segment segments[maxSegments] = {};

        void add(uint64_t start, uint64_t frames);
        uint64_t frameAfter(uint64_t playedFrames) const;
        uint64_t end() const { return frameAfter(UINT64_MAX); }
    };
    struct Sync {
        uint32_t handle;
        uint64_t frame;
        PositionSync call;
        void* user;
    };

    uint64_t positionFrame(int64_t now = steadyNanoseconds()) const;
    void publishStill();
    uint64_t nextStop() const;
    void copyFrames(int32_t* accumulator, uint64_t from, uint64_t frames) const;
    void fireSyncsAt(uint64_t frame);

    std::unique_ptr<PcmTrack> track;
    AudioOutput* output = nullptr; // set while attached; changed only on the main thread

    // Everything below is guarded by `lock`, which the mixer holds while it mixes this
    // stream; recursive so that a sync can move the position from inside the mix.
    mutable std::recursive_mutex lock;
    uint64_t cursor = 0; // next frame to mix
    bool isPlaying = false;
    bool looping = false;
    bool mixing = false;
    uint32_t lastSyncHandle = 0;
    std::vector<Sync> syncs;

    // Written under `lock`, read from any thread without it.
    Seqlock<Handed> handed;
};
