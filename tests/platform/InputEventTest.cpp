/*
 * Builds SDL events by hand and checks the InputEvent that translateEvent() makes of each, so no
 * window or real input is needed. Small helpers fill in the fields a case depends on and leave the
 * rest zero. Events the application has no use for must come out as InputType::None.
 */
#include "platform/InputEvent.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The pointer position travels inside the wheel event; 40 and 30 are what the test expects back.
SDL_Event wheel(int32_t y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    e.wheel.mouseX = 40;
    e.wheel.mouseY = 30;
    return e;
}

// Here "which" is the number of the button; SDL's own field of that name, the mouse's id, stays 0.
SDL_Event button(uint32_t type, uint8_t which)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = 12;
    e.button.y = 34;
    return e;
}

// The meaning of the two data values depends on the event: width and height for a size change, x
// and y for a move.
SDL_Event window(uint8_t event, int32_t data1 = 0, int32_t data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// SDL_Event is a union whose members begin with the type, so e.type and e.key.type are the same
// storage. A repeat other than 0 marks a key held down.
SDL_Event key(uint32_t type, SDL_Keycode sym, uint8_t repeat, uint16_t modifiers = KMOD_NONE)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = modifiers;
    e.key.repeat = repeat;
    return e;
}

} // namespace

TEST(InputEvent, WheelIsAPressOfButtonFourOrFive)
{
    struct Case {
        SDL_Event event;
        int32_t button;
    };
    // A positive turn is button 5 and everything else button 4, a turn of 0 included. A flipped
    // wheel reports the opposite sign, so its 1 counts as -1 and gives 4.
    const Case cases[] = {
        {wheel(1), 5},
        {wheel(-1), 4},
        {wheel(0), 4},
        {wheel(1, SDL_MOUSEWHEEL_FLIPPED), 4},
    };
    for (const Case& c : cases) {
        const InputEvent e = translateEvent(c.event);
        EXPECT_EQ(e.type, InputType::MouseDown);
        EXPECT_EQ(e.button, c.button);
        EXPECT_EQ(e.x, 40);
        EXPECT_EQ(e.y, 30);
    }
}

TEST(InputEvent, MouseButtons)
{
    struct Case {
        uint32_t type;
        uint8_t sdlButton;
        InputType expectedType;
        int32_t expectedButton;
    };
    // SDL numbers the buttons left 1, middle 2, right 3, but the application expects right as 2
    // and middle as 3, so the number cannot be passed straight through. The extra button X1 has no
    // counterpart.
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, InputType::MouseDown, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, InputType::MouseDown, 2},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, InputType::MouseDown, 3},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, InputType::MouseUp, 1},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, InputType::MouseUp, 2},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, InputType::None, 0},
    };
    for (const Case& c : cases) {
        const InputEvent e = translateEvent(button(c.type, c.sdlButton));
        EXPECT_EQ(e.type, c.expectedType);
        EXPECT_EQ(e.button, c.expectedButton);
        // An event that was not translated promises no coordinates.
        if (c.expectedType != InputType::None) {
            EXPECT_EQ(e.x, 12);
            EXPECT_EQ(e.y, 34);
        }
    }
}

TEST(InputEvent, MouseCoordinatesAreSigned16Bit)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = -5;
    // Too large for 16 bits, so it wraps: 70000 - 65536 = 4464. The -5 above must keep its sign.
    e.motion.y = 70000;
    const InputEvent moved = translateEvent(e);
    EXPECT_EQ(moved.type, InputType::MouseMove);
    EXPECT_EQ(moved.x, -5);
    EXPECT_EQ(moved.y, int16_t(70000));
}

TEST(InputEvent, WindowNotifications)
{
    struct Case {
        SDL_Event event;
        InputType type;
    };
    // SDL's quit event and the window's close event both have to end up as Close.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), InputType::Activate},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), InputType::Deactivate},
        {window(SDL_WINDOWEVENT_CLOSE), InputType::Close},
        {quit, InputType::Close},
        {window(SDL_WINDOWEVENT_MOVED, 5, 5), InputType::None},
        {window(SDL_WINDOWEVENT_EXPOSED), InputType::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translateEvent(c.event).type, c.type);

    const InputEvent resized = translateEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
    EXPECT_EQ(resized.type, InputType::Resize);
    EXPECT_EQ(resized.width, 640);
    EXPECT_EQ(resized.height, 480);
}

TEST(InputEvent, KeysCarryTheirCodeAndARepeatOfOne)
{
    // SDL's repeat flag does not come through: a first press and a held key both report a repeat
    // of 1.
    for (uint8_t repeat : {uint8_t(0), uint8_t(1)}) {
        const InputEvent down = translateEvent(key(SDL_KEYDOWN, SDLK_RIGHT, repeat));
        EXPECT_EQ(down.type, InputType::KeyDown);
        // SDL 2's own value for this key is far larger, so the code is mapped and not copied.
        // Escape below keeps SDL's value, 27.
        EXPECT_EQ(down.key, 275);
        EXPECT_EQ(down.repeat, 1);
    }
    const InputEvent up = translateEvent(key(SDL_KEYUP, SDLK_ESCAPE, 0));
    EXPECT_EQ(up.type, InputType::KeyUp);
    EXPECT_EQ(up.key, 27);
}

TEST(InputEvent, F11AndAltEnterToggleFullScreenOnTheirFirstPressOnly)
{
    struct Case {
        const char* name;
        SDL_Event event;
        InputType type;
        int32_t keyCode; // of a key event
    };
    // Either Alt key completes the chord, and other modifiers, such as Num Lock or Shift with F11,
    // do not disturb it. Function keys that stay key events carry the code 0, while Enter and
    // letters carry their character.
    const Case cases[] = {
        {"F11", key(SDL_KEYDOWN, SDLK_F11, 0), InputType::ToggleFullscreen, 0},
        {"F11 with Shift", key(SDL_KEYDOWN, SDLK_F11, 0, KMOD_LSHIFT), InputType::ToggleFullscreen, 0},
        {"left Alt+Enter", key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT), InputType::ToggleFullscreen, 0},
        {"right Alt+Enter", key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_RALT), InputType::ToggleFullscreen, 0},
        {"Alt+keypad Enter", key(SDL_KEYDOWN, SDLK_KP_ENTER, 0, KMOD_LALT | KMOD_NUM), InputType::ToggleFullscreen, 0},
        // Held down, the chord toggles once: the repeats are nothing to anyone.
        {"F11 held", key(SDL_KEYDOWN, SDLK_F11, 1), InputType::None, 0},
        {"Alt+Enter held", key(SDL_KEYDOWN, SDLK_RETURN, 1, KMOD_LALT), InputType::None, 0},
        // Releases and Enter without Alt stay keys of the application.
        {"F11 released", key(SDL_KEYUP, SDLK_F11, 0), InputType::KeyUp, 0},
        {"Alt+Enter released", key(SDL_KEYUP, SDLK_RETURN, 0, KMOD_LALT), InputType::KeyUp, '\r'},
        {"Enter", key(SDL_KEYDOWN, SDLK_RETURN, 0), InputType::KeyDown, '\r'},
        {"Ctrl+Enter", key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LCTRL), InputType::KeyDown, '\r'},
        {"F10", key(SDL_KEYDOWN, SDLK_F10, 0), InputType::KeyDown, 0},
        {"Alt+f", key(SDL_KEYDOWN, SDLK_f, 0, KMOD_LALT), InputType::KeyDown, 'f'},
    };
    for (const Case& c : cases) {
        // A toggle or an ignored repeat must also leave the key code at 0.
        const InputEvent e = translateEvent(c.event);
        EXPECT_EQ(e.type, c.type) << c.name;
        EXPECT_EQ(e.key, c.keyCode) << c.name;
    }
}
