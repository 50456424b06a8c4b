// Song: the show's music and its beat clock. It turns the play position, less the output
// latency, into the beat, and offers the authoring controls: seek to a beat, pause and
// resume, loop a beat range. Positions are bytes of the decoded 16-bit stereo stream.
// Decoding and mixing belong to the audio layer (platform/AudioStream).
#pragma once

#include "platform/AudioStream.h"
#include "scene/Object.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class SoundDevice;

// The music clock at a tempo in beats per millisecond: the beat `seconds` into the music,
// and the music's time at a beat. The Song counts by these, and so does whatever names a
// time in the music.
float beatAtSeconds(double seconds, float beatsPerMillisecond);
double secondsAtBeat(float beat, float beatsPerMillisecond);

// The base of everything that plays through the SoundDevice.
class Sound : public Object {
};

class Song : public Sound {
public:
    // Opens the MP3 file and attaches it to the device, stopped. Empty on failure, with
    // the reason in *error when given.
    static Ref<Song> load(const std::string& path, SoundDevice& device, std::string* error = nullptr);
    // The same for music already in memory.
    static Ref<Song> fromTrack(std::unique_ptr<PcmTrack> track, SoundDevice& device);

    // Beats per millisecond; the current beat restarts at 0.
    void setTempo(float beatsPerMillisecond);
    float beatRate() const { return rate; }

    // Plays from the beginning.
    void play();
    // Reads the play position and returns (and keeps) the current beat. For the first
    // latency milliseconds of playback it is negative.
    float update();
    float beat() const { return currentBeat; }
    // Moves playback to the beat. The target also becomes the resume position, so a
    // seek while paused resumes there, and the toggle after a seek while playing plays on
    // from the target instead of pausing.
    void seek(float beat);
    // Pauses, remembering the position; or, when a position is remembered, resumes there.
    // A pause taken at position 0 is not remembered, so the next toggle pauses again.
    void togglePause();
    // Loops [startBeat, endBeat) from now on: playback jumps to the start at once, forgets
    // a pause, and wraps from the end back to the start on the exact frame. A start before
    // 0 starts at 0; an end beyond the music ends at the music's end, which also wraps.
    void setLoop(float startBeat, float endBeat);
    // The same in bytes; a start beyond the length loops from the beginning.
    void setLoopBytes(uint64_t startBytes, uint64_t endBytes);

    uint64_t resumePosition() const { return resumeBytes; }
    uint64_t loopStart() const { return loopStartBytes; }
    uint64_t loopEnd() const { return loopEndBytes; }
    AudioStream& stream() { return *channel; }

private:
    Song(std::unique_ptr<AudioStream> channel, uint32_t latency);
    static void wrapLoop(AudioStream& stream, void* song);
    float beatsToSeconds(float beat) const;

    std::unique_ptr<AudioStream> channel;
    uint32_t loopSync = 0;
    uint64_t resumeBytes = 0; // 0: not paused
    // Read by the loop notification on the mixing thread.
    std::atomic<uint64_t> loopStartBytes{0};
    uint64_t loopEndBytes = 0;
    uint32_t latency;
    float rate = 0;
    float currentBeat = 0;
};
