// WindowSettings: the plain record that describes the window and GL context to create.
// The setup step fills it; the window layer reads it. Copied by value.
#pragma once

#include <cstdint>
#include <string>

struct WindowSettings {
    std::string title;
    int32_t width = 1024;       // client size, and the full-screen mode's size
    int32_t height = 768;
    int32_t colorBits = 32;     // also the full-screen mode's bits per pixel
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
    int32_t samples = 1;        // chosen in the setup dialog; the window never multisamples
    bool fullscreen = false;
    bool verticalSync = false;
    bool alwaysOnTop = true;
    bool resizable = false;
    int32_t glVersionLevel = 4; // 1 = 3.0, 2 = 3.1, 3 = 3.2, 4 = 3.3, 5 = 4.0
};

struct GLVersion {
    int major;
    int minor;
};

// The context version a level asks for; unknown levels fall back to 3.0.
GLVersion glVersionForLevel(int32_t level);
