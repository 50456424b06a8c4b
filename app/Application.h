// Application: the platform-neutral interface of the program's life: the window and its
// GL context, the message pump and main loop, and the handlers a concrete application
// implements. It holds the WindowSettings the application fills in configure and owns
// nothing else; windowing itself is the derived frame's business.
#pragma once

#include "platform/WindowSettings.h"

#include <cstdint>

class Application {
public:
    virtual ~Application() = default;

    // The frame's side.
    virtual bool run() = 0;
    virtual bool initialize() = 0;
    virtual void shutdown() = 0;
    virtual bool pumpMessage() = 0;
    virtual void swapBuffers() = 0;
    virtual void requestQuit() = 0;
    virtual void* windowHandle() = 0;

    // The application's side.
    virtual bool configure() = 0; // before any window exists; false ends the program
    virtual bool onInit() = 0;    // with the GL context current; false ends the program
    virtual void onRelease() = 0; // while the GL context is still current
    virtual void onFrame() = 0;   // draws one frame; the frame presents it afterwards
    virtual void onMouseMove(int32_t x, int32_t y) = 0;
    virtual void onMouseDown(int32_t x, int32_t y, int32_t button) = 0;
    virtual void onMouseUp(int32_t x, int32_t y, int32_t button) = 0;
    virtual void onKeyDown(int32_t key, int32_t repeat) = 0;
    virtual void onKeyUp(int32_t key, int32_t repeat) = 0;
    virtual void onActivate() = 0;
    virtual void onDeactivate() = 0;
    virtual void onResize(int32_t width, int32_t height) = 0;

protected:
    WindowSettings settings;
};
