// A hidden window with a GL 3.3 core, forward-compatible context made current, and GL's
// entry points loaded: the stage for tests, benchmarks and tools that render without
// showing anything. It does not choose the video driver or load the render layer's tables.
#pragma once

#include <SDL.h>

#include <string>

class HiddenGLWindow {
public:
    HiddenGLWindow(const char* title, int width, int height);
    ~HiddenGLWindow();
    HiddenGLWindow(const HiddenGLWindow&) = delete;
    HiddenGLWindow& operator=(const HiddenGLWindow&) = delete;

    bool ready() const { return error.empty(); }
    // What failed, naming SDL's or GLEW's reason; empty when ready.
    std::string error;

private:
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};
