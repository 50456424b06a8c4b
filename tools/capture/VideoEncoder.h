// Hands raw RGB frames to ffmpeg, which encodes H.264 and muxes the music as AAC.
// ffmpeg runs as a child process started with an argument list (no shell), so paths
// with spaces or quotes are passed through as they are. It writes under a partial name
// beside the video and the file takes its final name only when ffmpeg succeeded, so an
// interrupted or refused capture leaves no half-written video behind.
#pragma once

#include "tools/capture/Image.h"

#include <string>
#include <sys/types.h>

// "show.mp4" -> "show.partial.mp4": the extension stays, ffmpeg picks the format by it.
std::string partialVideoPath(const std::string& outFile);

class VideoEncoder {
public:
    ~VideoEncoder() { abandon(); }

    // musicOffset: seconds into the music at which the first frame lies.
    bool start(const std::string& outFile, const std::string& musicFile, double musicOffset, int width, int height,
               int fps, std::string& error);
    bool started() const { return child >= 0; }
    bool write(const RgbImage& frame);
    // Closes the stream and waits for ffmpeg; the video then takes its final name. False
    // when ffmpeg failed or a stop signal came first; nothing is left behind then.
    bool finish(std::string& error);
    // Stops ffmpeg and removes the partial file.
    void abandon();

private:
    pid_t child = -1;
    int input = -1;
    std::string partialFile, finalFile;
};
