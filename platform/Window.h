// Window: the program's one SDL window with its OpenGL context: creation from the
// WindowSettings (full screen with windowed fallback, topmost, fixed or resizable frame),
// taking events one at a time, presenting, and teardown in the frame's order.
// It dispatches nothing; the application frame decides what an event means.
#pragma once

#include "platform/WindowSettings.h"

#include <string>

struct SDL_Window;
union SDL_Event;

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes a GL context of the requested version current.
    // Clears settings.fullscreen when the display refuses the mode. On failure nothing
    // stays open and error says what failed.
    bool create(WindowSettings& settings, std::string& error);
    // Unbinds and deletes the GL context; the window stays.
    void releaseContext();
    // Closes the window (and its context, if still there).
    void destroy();

    bool exists() const { return window != nullptr; }
    bool hasContext() const { return context != nullptr; }
    SDL_Window* handle() const { return window; }

    // Between full screen in the display mode of the window's size, as at creation, and a
    // window of that size; settings.fullscreen follows. False, and nothing changes, when
    // the display refuses the mode.
    bool toggleFullscreen(WindowSettings& settings);
    void setSwapInterval(bool verticalSync);
    void present();
    void clientSize(int& width, int& height) const;
    // Takes at most one pending event; false when there is none.
    bool takeEvent(SDL_Event& event);
    // Whether an event waits, without taking it.
    bool hasPendingEvent();
    void showCursor(bool visible);

private:
    bool enterFullscreen(const WindowSettings& settings);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoStarted = false;
};
