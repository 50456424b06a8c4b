// The capture program's command line: what to write (stills, a storyboard or a video),
// at which size, frame rate and beat range. Parsing only; nothing is rendered here.
#pragma once

#include "content/show/Show.h"
#include "platform/GLCapabilities.h"

#include <string>
#include <vector>

enum class CaptureOutput { Stills, Storyboard, Video };

struct CaptureOptions {
    CaptureOutput output = CaptureOutput::Stills;
    std::vector<float> stillBeats;
    std::string outDirectory;  // stills
    std::string outFile;       // storyboard PNG or video MP4
    int width = 640;
    int height = 360;
    int fps = 30;
    float from = 0;
    float to = showLength;
    float every = 8;           // storyboard interval in beats
    ShadowChoice shadows = ShadowChoice::Auto;
    bool help = false;
    bool list = false;         // print the schedule instead
};

// Fills options from argv; false with a message for the user when the line is wrong.
bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options, std::string& error);

extern const std::string captureUsage;
