// Hands raw RGB frames to ffmpeg, which encodes H.264 and muxes the music as AAC.
// ffmpeg runs as a child process started with an argument list (no shell), so paths
// with spaces or quotes are passed through as they are.
#pragma once

#include "tools/capture/Image.h"

#include <string>
#include <sys/types.h>

class VideoEncoder {
public:
    ~VideoEncoder();

    // musicOffset: seconds into the music at which the first frame lies.
    bool start(const std::string& outFile, const std::string& musicFile, double musicOffset, int width, int height,
               int fps, std::string& error);
    bool write(const RgbImage& frame);
    // Closes the stream and waits for ffmpeg; false when it failed.
    bool finish(std::string& error);

private:
    pid_t child = -1;
    int input = -1;
};
