// InputEvent: a window-system event reduced to what the application frame dispatches:
// mouse, keys, activation, size, close and the full-screen chord (F11 or Alt+Enter).
// Translation is pure, so it can be tested without a window; taking events from the
// system is the Window's job.
#pragma once

#include <cstdint>

union SDL_Event;

enum class InputType {
    None, // nothing the application hears about
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    Activate,
    Deactivate,
    Resize,
    Close,
    ToggleFullscreen, // the frame's own; the application does not hear the key
};

struct InputEvent {
    InputType type = InputType::None;
    int32_t x = 0, y = 0;  // client pixels, as signed 16-bit values
    int32_t button = 0;    // 1 left, 2 right, 3 middle, 4 wheel down, 5 wheel up
    int32_t key = 0;       // key code (platform/KeyCodes.h)
    int32_t repeat = 0;
    int32_t width = 0, height = 0;
};

InputEvent translateEvent(const SDL_Event& event);
