// ApplicationSDL: the application frame on SDL2. It turns the WindowSettings into the
// window and GL context, loads and checks GL, runs the main loop (one frame, then every
// pending event, never sleeping, with at most two frames queued in the driver) and turns
// events and stop signals into the Application handlers and the close path.
// The handlers themselves stay abstract; ApplicationAdapter gives them empty bodies.
#pragma once

#include "app/Application.h"
#include "platform/Window.h"
#include "render/FramePacer.h"

struct InputEvent;

class ApplicationSDL : public Application {
public:
    ApplicationSDL();
    ~ApplicationSDL() override;

    bool run() override;
    bool initialize() override;
    void shutdown() override;
    bool pumpMessage() override;
    void swapBuffers() override;
    void requestQuit() override;
    void* windowHandle() override;

private:
    bool checkContext();
    // Takes every pending event, in order; false once the show is closing.
    bool pumpMessages();
    void dispatch(const InputEvent& event);
    // The one teardown path for close requests, the close button and a failed start-up:
    // the application releases with the context current, then context and window go.
    void destroyWindow();

    Window window;
    FramePacer pacer;
    bool closeRequested = false; // by requestQuit, taken by the next pump
    bool quitPosted = false;
};

class ApplicationAdapter : public ApplicationSDL {
public:
    void onMouseMove(int32_t, int32_t) override {}
    void onMouseDown(int32_t, int32_t, int32_t) override {}
    void onMouseUp(int32_t, int32_t, int32_t) override {}
    void onKeyDown(int32_t, int32_t) override {}
    void onKeyUp(int32_t, int32_t) override {}
    void onActivate() override {}
    void onDeactivate() override {}
    void onResize(int32_t, int32_t) override {}
};
