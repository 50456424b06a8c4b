// The show's command line. With no arguments the setup dialog fills the window settings;
// any option skips the dialog, and the options fill the same settings record instead,
// over the record's defaults. Parsing and filling only: the show does the starting.
#pragma once

#include "platform/GLCapabilities.h"
#include "platform/WindowSettings.h"

#include <optional>
#include <string>

struct ShowOptions {
    bool help = false;
    bool list = false;                  // print the schedule instead of playing
    bool useDialog = true;              // no option was given
    std::optional<int32_t> width, height;
    std::optional<bool> fullscreen;
    std::optional<bool> verticalSync;
    std::optional<int32_t> samples;
    float from = 0;                     // the beat the music starts at
    bool author = false;                // watch the GLSL and scene files and reload them
    std::string authorFolder;           // what to watch; empty: the data folder
    ShadowChoice shadows = ShadowChoice::Auto;
};

// Fills options from argv; false with one line for the user when the line is wrong.
bool parseShowOptions(int argc, const char* const* argv, ShowOptions& options, std::string& error);

// What the options say, written into the record the dialog would have filled. Full
// screen also turns always-on-top off, as the dialog does.
void applyShowOptions(const ShowOptions& options, WindowSettings& record);

// --help: the options and the keys.
extern const std::string showUsage;
