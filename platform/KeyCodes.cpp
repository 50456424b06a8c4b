#include "platform/KeyCodes.h"

#include <SDL.h>

namespace {

struct FixedKey {
    SDL_Keycode sym;
    int32_t code;
};

// Keys with a fixed code. Keypad keys without Num Lock navigate, as their labels say.
constexpr FixedKey fixedKeys[] = {
    {SDLK_UP, KeyCode::Up},           {SDLK_DOWN, KeyCode::Down},
    {SDLK_RIGHT, KeyCode::Right},     {SDLK_LEFT, KeyCode::Left},
    {SDLK_INSERT, KeyCode::Insert},   {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},         {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_DELETE, KeyCode::Delete},
    {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LCTRL, KeyCode::LeftControl},
};

constexpr FixedKey keypadNavigation[] = {
    {SDLK_KP_8, KeyCode::Up},     {SDLK_KP_2, KeyCode::Down},   {SDLK_KP_6, KeyCode::Right},
    {SDLK_KP_4, KeyCode::Left},   {SDLK_KP_0, KeyCode::Insert}, {SDLK_KP_7, KeyCode::Home},
    {SDLK_KP_1, KeyCode::End},    {SDLK_KP_9, KeyCode::PageUp}, {SDLK_KP_3, KeyCode::PageDown},
    {SDLK_KP_PERIOD, KeyCode::Delete},
};

struct KeypadChar {
    SDL_Keycode sym;
    char character;
};

constexpr KeypadChar keypadChars[] = {
    {SDLK_KP_0, '0'}, {SDLK_KP_1, '1'}, {SDLK_KP_2, '2'}, {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'}, {SDLK_KP_5, '5'}, {SDLK_KP_6, '6'}, {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'}, {SDLK_KP_9, '9'}, {SDLK_KP_PERIOD, '.'}, {SDLK_KP_DIVIDE, '/'},
    {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_MINUS, '-'}, {SDLK_KP_PLUS, '+'}, {SDLK_KP_ENTER, '\r'},
};

template <class Entry, size_t N>
const Entry* find(const Entry (&table)[N], SDL_Keycode sym)
{
    for (const Entry& entry : table)
        if (entry.sym == sym)
            return &entry;
    return nullptr;
}

// SDL reports the unshifted character; the shifted one of the punctuation keys follows
// the US arrangement, the only one SDL lets us infer without text-input events.
constexpr const char* unshiftedPunctuation = "1234567890-=[]\\;',./`";
constexpr const char* shiftedPunctuation = "!@#$%^&*()_+{}|:\"<>?~";

int32_t shifted(int32_t c)
{
    for (int i = 0; unshiftedPunctuation[i]; ++i)
        if (unshiftedPunctuation[i] == c)
            return shiftedPunctuation[i];
    return c;
}

bool isLetter(int32_t c)
{
    // ASCII and Latin-1 lower-case letters (æ, ø, å, ...), which have an upper case 0x20 below.
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

} // namespace

int32_t keyCodeFor(int32_t sym, uint16_t modifiers)
{
    if (const auto* key = find(fixedKeys, sym))
        return key->code;

    if (sym & SDLK_SCANCODE_MASK) {
        if (modifiers & KMOD_NUM)
            if (const auto* key = find(keypadChars, sym))
                return key->character;
        if (const auto* key = find(keypadNavigation, sym))
            return key->code;
        if (sym == SDLK_KP_ENTER)
            return '\r';
        return 0; // function keys, Alt, Gui and the like produce no character
    }

    const bool shift = modifiers & KMOD_SHIFT;
    const bool caps = modifiers & KMOD_CAPS;
    const bool control = modifiers & KMOD_CTRL;
    if (isLetter(sym)) {
        if (control && sym <= 'z')
            return sym & 0x1F; // Ctrl+letter produces the control character
        return (shift != caps) ? sym - 0x20 : sym;
    }
    return shift ? shifted(sym) : sym;
}
