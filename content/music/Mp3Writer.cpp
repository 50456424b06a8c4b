/*
 * Compresses stereo PCM to MP3 in memory with LAME; a separate call puts bytes on disk. Audio goes
 * through the encoder in chunks, the flush adds what it still holds, and the info tag, complete
 * only then, replaces the empty first frame. Both functions report failure as false plus a text in
 * error.
 */
#include "content/music/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

} // namespace

bool encodeMp3(const std::vector<int16_t>& interleaved, const Mp3Settings& settings, std::vector<uint8_t>& file,
               std::string& error)
{
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        error = "the MP3 encoder cannot start";
        return false;
    }
    lame_set_in_samplerate(lame.get(), 44100);
    lame_set_out_samplerate(lame.get(), 44100);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), settings.kilobitsPerSecond);
    lame_set_quality(lame.get(), settings.quality);
    // The info tag goes into the first frame, which LAME leaves empty until the end.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        error = "the MP3 encoder refuses its settings";
        return false;
    }

    // An unpaired last sample is dropped: 5 values make 2 frames.
    const size_t frames = interleaved.size() / 2;
    const size_t chunkFrames = 8192;
    // LAME's own bound for one call: 1.25 × samples + 7200 bytes.
    std::vector<uint8_t> chunk(chunkFrames * 5 / 4 + 7200);
    // Cleared only once the settings are accepted. A failure after this point can leave a partial
    // stream in file, so callers must go by the return value.
    file.clear();
    for (size_t done = 0; done < frames; done += chunkFrames) {
        const int count = int(std::min(chunkFrames, frames - done));
        // LAME takes a non-const buffer but only reads it.
        short* source = const_cast<short*>(interleaved.data() + done * 2);
        const int written = lame_encode_buffer_interleaved(lame.get(), source, count, chunk.data(), int(chunk.size()));
        if (written < 0) {
            error = "the MP3 encoder failed";
            return false;
        }
        file.insert(file.end(), chunk.begin(), chunk.begin() + written);
    }
    const int flushed = lame_encode_flush(lame.get(), chunk.data(), int(chunk.size()));
    if (flushed < 0) {
        error = "the MP3 encoder failed";
        return false;
    }
    file.insert(file.end(), chunk.begin(), chunk.begin() + flushed);

    uint8_t tag[2880];
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    // LAME returns the size it needs when the buffer is too small, hence the test against sizeof
    // tag. The test against file.size() keeps the copy inside the vector.
    if (tagSize == 0 || tagSize > sizeof tag || tagSize > file.size()) {
        error = "the MP3 encoder gave no info tag";
        return false;
    }
    std::copy(tag, tag + tagSize, file.begin());
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot create " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose stands first in the condition so that the file is closed even after a short write,
    // and because buffered bytes may fail to reach the disk only here.
    if (std::fclose(out) != 0 || !written) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
