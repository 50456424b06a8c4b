// PcmTrack: a whole piece of music as 16-bit stereo frames at 44100 Hz in memory. An MP3
// file is opened with its exact length (encoder delay and padding removed) known at once,
// and decodes on a background thread; readers see how far it got. Playing the frames is
// AudioStream's job.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct mpg123_handle_struct;

class PcmTrack {
public:
    static constexpr uint32_t sampleRate = 44100;
    static constexpr uint32_t channels = 2;

    // Opens the file and starts decoding it. Returns null, with the reason in error, when
    // the file cannot be read, is not MPEG audio, is not at 44100 Hz or has no known length.
    static std::unique_ptr<PcmTrack> decodeFile(const std::string& path, std::string& error);
    // Frames already in memory (interleaved left, right).
    static std::unique_ptr<PcmTrack> fromSamples(std::vector<int16_t> interleaved);

    ~PcmTrack();
    PcmTrack(const PcmTrack&) = delete;
    PcmTrack& operator=(const PcmTrack&) = delete;

    uint64_t frames() const { return length; }
    // Frames [0, decodedFrames()) are final and may be read from any thread.
    uint64_t decodedFrames() const { return decoded.load(std::memory_order_acquire); }
    const int16_t* samples() const { return data.get(); }
    // Blocks until frame `end` (clamped to the length) is decoded.
    void waitDecoded(uint64_t end);

private:
    PcmTrack(uint64_t length);
    void decode(mpg123_handle_struct* handle);
    void publish(uint64_t frames);

    uint64_t length;
    std::unique_ptr<int16_t[]> data;
    std::atomic<uint64_t> decoded{0};
    std::atomic<bool> cancelled{false};
    std::mutex progressLock;
    std::condition_variable progress;
    std::thread decoder;
};
