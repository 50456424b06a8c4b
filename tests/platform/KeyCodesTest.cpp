/*
 * Feeds key symbols and modifier masks to keyCodeFor and compares each result with the code
 * written beside it. Printable keys give their character after shift and caps lock, editing keys
 * their control code, navigation, shift and control keys numbers from 273 up, and the function and
 * alt keys listed give 0. Rows do not depend on each other.
 */
#include "platform/KeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(KeyCodes, MappingTable)
{
    struct Case {
        const char* name;
        SDL_Keycode sym;
        uint16_t modifiers;
        int32_t code;
    };
    // Upper case lies 32 below lower case: 'f' is 102 and 'F' 70, and o slash goes from 0xF8 to
    // 0xD8. Shift and caps lock cancel out on a letter, while caps lock leaves a digit alone.
    const Case cases[] = {
        {"escape", SDLK_ESCAPE, KMOD_NONE, 27},
        {"space", SDLK_SPACE, KMOD_NONE, 32},
        {"f", SDLK_f, KMOD_NONE, 102},
        {"shift f", SDLK_f, KMOD_LSHIFT, 'F'},
        {"caps f", SDLK_f, KMOD_CAPS, 'F'},
        {"caps shift f", SDLK_f, KMOD_CAPS | KMOD_RSHIFT, 'f'},
        {"l", SDLK_l, KMOD_NONE, 108},
        {"shift l", SDLK_l, KMOD_SHIFT, 76},
        {"1", SDLK_1, KMOD_NONE, 49},
        {"shift 1", SDLK_1, KMOD_LSHIFT, '!'},
        {"caps 1 stays a digit", SDLK_1, KMOD_CAPS, '1'},
        {"return", SDLK_RETURN, KMOD_NONE, 13},
        {"backspace", SDLK_BACKSPACE, KMOD_NONE, 8},
        {"tab", SDLK_TAB, KMOD_NONE, 9},
        {"ctrl a", SDLK_a, KMOD_LCTRL, 1},
        {"o slash (Norwegian layout)", 0xF8, KMOD_NONE, 0xF8},
        {"shift o slash", 0xF8, KMOD_SHIFT, 0xD8},
        {"up", SDLK_UP, KMOD_NONE, 273},
        {"down", SDLK_DOWN, KMOD_NONE, 274},
        {"right", SDLK_RIGHT, KMOD_NONE, 275},
        {"left", SDLK_LEFT, KMOD_NONE, 276},
        {"insert", SDLK_INSERT, KMOD_NONE, 277},
        {"home", SDLK_HOME, KMOD_NONE, 278},
        {"end", SDLK_END, KMOD_NONE, 279},
        {"page up", SDLK_PAGEUP, KMOD_NONE, 280},
        {"page down", SDLK_PAGEDOWN, KMOD_NONE, 281},
        {"delete", SDLK_DELETE, KMOD_NONE, 127},
        {"right shift", SDLK_RSHIFT, KMOD_RSHIFT, 303},
        {"left shift", SDLK_LSHIFT, KMOD_LSHIFT, 304},
        {"right control", SDLK_RCTRL, KMOD_RCTRL, 305},
        {"left control", SDLK_LCTRL, KMOD_LCTRL, 306},
        {"shifted right arrow keeps its code", SDLK_RIGHT, KMOD_SHIFT, 275},
        {"F1", SDLK_F1, KMOD_NONE, 0},
        {"F12", SDLK_F12, KMOD_NONE, 0},
        {"left alt", SDLK_LALT, KMOD_LALT, 0},
        {"right alt", SDLK_RALT, KMOD_RALT, 0},
        {"keypad 8 navigates", SDLK_KP_8, KMOD_NONE, 273},
        {"keypad 8 with num lock", SDLK_KP_8, KMOD_NUM, '8'},
        {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, 13},
    };
    // EXPECT_EQ carries on after a mismatch, so one run lists every wrong row by its name.
    for (const Case& c : cases)
        EXPECT_EQ(keyCodeFor(c.sym, c.modifiers), c.code) << c.name;
}
