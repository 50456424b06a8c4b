/*
 * Decodes an MP3 into one buffer allocated up front, while readers follow the progress. Opening,
 * format check and length scan run on the caller's thread, so their errors come back at once; a
 * background thread then fills the buffer from front to back. The decoded counter is the boundary
 * between the two sides: samples below it are final, and it only moves through publish, which also
 * wakes waiting readers.
 */
#include "platform/PcmTrack.h"

#include "platform/ThreadPlacement.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

namespace {

struct DecoderDeleter {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using DecoderHandle = std::unique_ptr<mpg123_handle, DecoderDeleter>;

// The length in frames of the opened file, or -1 with the reason in error.
int64_t openDecoder(mpg123_handle* handle, const std::string& path, std::string& error)
{
    // Gapless removes the encoder's delay and padding, which the info tag records; the
    // scan reads every frame header so that the length and later seeks are exact.
    mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET, 0);
    // Clears the list of accepted output formats, so the single one set next remains and the
    // samples match the buffer's layout.
    mpg123_format_none(handle);
    mpg123_format(handle, PcmTrack::sampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        error = "cannot be opened";
        return -1;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate != long(PcmTrack::sampleRate)) {
        error = "is not MPEG audio at 44100 Hz";
        return -1;
    }
    if (mpg123_scan(handle) != MPG123_OK) {
        error = "cannot be scanned";
        return -1;
    }
    const off_t length = mpg123_length(handle);
    if (length <= 0) {
        error = "has no audio";
        return -1;
    }
    return length;
}

} // namespace

PcmTrack::PcmTrack(uint64_t length) : length(length), data(new int16_t[length * channels])
{
}

PcmTrack::~PcmTrack()
{
    // The flag is read once per chunk, so the join waits for at most the chunk in hand. Joining
    // here keeps the buffer alive until the thread has stopped writing to it. Tracks made from
    // samples have no thread to join.
    cancelled = true;
    if (decoder.joinable())
        decoder.join();
}

std::unique_ptr<PcmTrack> PcmTrack::decodeFile(const std::string& path, std::string& error)
{
    static const bool libraryReady = mpg123_init() == MPG123_OK;
    if (!libraryReady) {
        error = "cannot be decoded: the MP3 decoder does not start";
        return nullptr;
    }
    DecoderHandle handle(mpg123_new(nullptr, nullptr));
    if (!handle) {
        error = "cannot be decoded: the MP3 decoder does not start";
        return nullptr;
    }
    const int64_t length = openDecoder(handle.get(), path, error);
    if (length < 0)
        return nullptr;
    std::unique_ptr<PcmTrack> track(new PcmTrack(uint64_t(length)));
    // The thread takes over the decoder handle, and decode wraps it again so that it is closed
    // there. The plain self pointer stays valid because the destructor joins the thread.
    track->decoder = std::thread([self = track.get(), handle = handle.release()] { self->decode(handle); });
    return track;
}

std::unique_ptr<PcmTrack> PcmTrack::fromSamples(std::vector<int16_t> interleaved)
{
    // The division drops an incomplete last frame: 7 samples give 3 frames, and 6 samples are
    // copied.
    const uint64_t frames = interleaved.size() / channels;
    std::unique_ptr<PcmTrack> track(new PcmTrack(frames));
    std::copy_n(interleaved.begin(), frames * channels, track->data.get());
    track->publish(frames);
    return track;
}

void PcmTrack::decode(mpg123_handle* raw)
{
    const DecoderHandle handle(raw);
    allowAllProcessors();
    // Chunks of a fraction of a second keep waiting readers responsive.
    const uint64_t chunkFrames = 16384;
    uint64_t done = 0;
    while (done < length && !cancelled) {
        const uint64_t want = std::min(chunkFrames, length - done);
        size_t bytes = 0;
        const int result = mpg123_read(handle.get(), data.get() + done * channels, want * channels * sizeof(int16_t), &bytes);
        // Counted before the result is checked, because the call that reports the end or an error
        // can still have delivered samples.
        done += bytes / (channels * sizeof(int16_t));
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
        publish(done);
    }
    if (cancelled)
        return;
    // A stream that ends early (a damaged file) plays silence for the rest.
    std::memset(data.get() + done * channels, 0, (length - done) * channels * sizeof(int16_t));
    publish(length);
}

void PcmTrack::publish(uint64_t frames)
{
    {
        // The counter is atomic, yet the lock is needed: without it the store and the notification
        // could fall between a waiter's test and its sleep, and that wake-up would be lost.
        std::lock_guard<std::mutex> guard(progressLock);
        decoded.store(frames, std::memory_order_release);
    }
    progress.notify_all();
}

void PcmTrack::waitDecoded(uint64_t end)
{
    // An end beyond the track would never be reached, so without the clamp the wait would not
    // return.
    end = std::min(end, length);
    std::unique_lock<std::mutex> guard(progressLock);
    progress.wait(guard, [&] { return decoded.load(std::memory_order_acquire) >= end; });
}
