/*
 * Maps one SDL event to one InputEvent without keeping any state. translateEvent picks the case
 * and small helpers fill in the fields; whatever has no counterpart comes out as type None, which
 * callers can skip.
 */
#include "platform/InputEvent.h"

#include "platform/KeyCodes.h"

#include <SDL.h>

namespace {

int32_t clientCoordinate(int32_t value)
{
    // Keeps the low 16 bits and sign-extends them, so 65535 becomes -1 and positions left of or
    // above the window stay negative.
    return static_cast<int16_t>(value);
}

int32_t buttonCode(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    // Zero marks the extra buttons, which translateEvent then drops.
    default: return 0;
    }
}

InputEvent mouse(InputType type, int32_t x, int32_t y, int32_t button = 0)
{
    InputEvent e;
    e.type = type;
    e.x = clientCoordinate(x);
    e.y = clientCoordinate(y);
    e.button = button;
    return e;
}

InputEvent ofType(InputType type)
{
    InputEvent e;
    e.type = type;
    return e;
}

InputEvent windowEvent(const SDL_WindowEvent& w)
{
    switch (w.event) {
    // SDL sends this for size changes made by the program as well as by the user, unlike
    // SDL_WINDOWEVENT_RESIZED.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        InputEvent e = ofType(InputType::Resize);
        e.width = static_cast<uint16_t>(w.data1);
        e.height = static_cast<uint16_t>(w.data2);
        return e;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: return ofType(InputType::Activate);
    case SDL_WINDOWEVENT_FOCUS_LOST: return ofType(InputType::Deactivate);
    case SDL_WINDOWEVENT_CLOSE: return ofType(InputType::Close);
    default: return {};
    }
}

// F11 or Alt with either Enter key; the first press only, so holding it does not flicker.
bool togglesFullscreen(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    return key.type == SDL_KEYDOWN && (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT)));
}

} // namespace

InputEvent translateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Tested before the ordinary key path, so the chord's press does not also arrive as
        // KeyDown; its auto-repeats become None.
        if (togglesFullscreen(event.key))
            return event.key.repeat ? InputEvent{} : ofType(InputType::ToggleFullscreen);
        InputEvent e = ofType(event.type == SDL_KEYDOWN ? InputType::KeyDown : InputType::KeyUp);
        // Keys without a code, such as F5, still produce an event, with key 0.
        e.key = keyCodeFor(event.key.keysym.sym, event.key.keysym.mod);
        e.repeat = 1; // one event per key stroke, auto-repeated or not
        return e;
    }
    case SDL_MOUSEMOTION:
        return mouse(InputType::MouseMove, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int32_t button = buttonCode(event.button.button);
        if (!button)
            return {};
        return mouse(event.type == SDL_MOUSEBUTTONDOWN ? InputType::MouseDown : InputType::MouseUp,
                     event.button.x, event.button.y, button);
    }
    case SDL_MOUSEWHEEL: {
        // A wheel turn is a press of button 5 (away from the user) or 4, with no release.
        int32_t delta = event.wheel.y;
        // A flipped wheel reports the opposite sign: y = 1 becomes -1 and so button 4.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            delta = -delta;
        return mouse(InputType::MouseDown, event.wheel.mouseX, event.wheel.mouseY, delta > 0 ? 5 : 4);
    }
    case SDL_WINDOWEVENT:
        return windowEvent(event.window);
    // Closing the last window normally makes SDL send both the window's close event and SDL_QUIT,
    // so Close can arrive twice.
    case SDL_QUIT:
        return ofType(InputType::Close);
    default:
        return {};
    }
}
