// The primary display's modes as the setup dialog lists them: size and bits per pixel.
// Listing only; changing the mode is the Window's business.
#pragma once

#include <cstdint>
#include <vector>

struct DisplayMode {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
};

// In the display's own order; empty when no display can be reached.
std::vector<DisplayMode> primaryDisplayModes();

// X11 reports the usual 32-bit modes as 24 bits of colour; they are counted as 32.
int32_t bitsPerPixelOfFormat(uint32_t sdlPixelFormat);
