// Encoding 16-bit stereo 44100 Hz audio as an MP3 file with libmp3lame. The file starts
// with LAME's info tag, which records the encoder delay and padding, so that a gapless
// decoder gives back exactly the frames that went in. Same input, same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Mp3Settings {
    int32_t kilobitsPerSecond = 192;
    int32_t quality = 5; // LAME's 0 (best, slowest) .. 9 (fastest)
};

// Interleaved left/right samples in; the whole file out. False with a reason on failure.
bool encodeMp3(const std::vector<int16_t>& interleaved, const Mp3Settings& settings, std::vector<uint8_t>& file,
               std::string& error);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
