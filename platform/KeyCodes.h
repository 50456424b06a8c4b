// Key codes handed to the application: fixed codes for the navigation and modifier keys,
// otherwise the character a key produces with the current shift and caps-lock state
// (Escape 27, space 32, 'f' 102), and 0 for keys that produce no character (F1, Alt).
#pragma once

#include <cstdint>

namespace KeyCode {
constexpr int32_t Escape = 27;
constexpr int32_t Space = 32;
constexpr int32_t Up = 273;
constexpr int32_t Down = 274;
constexpr int32_t Right = 275;
constexpr int32_t Left = 276;
constexpr int32_t Insert = 277;
constexpr int32_t Home = 278;
constexpr int32_t End = 279;
constexpr int32_t PageUp = 280;
constexpr int32_t PageDown = 281;
constexpr int32_t Delete = 127;
constexpr int32_t RightShift = 303;
constexpr int32_t LeftShift = 304;
constexpr int32_t RightControl = 305;
constexpr int32_t LeftControl = 306;
} // namespace KeyCode

// sym is the SDL key symbol (the layout's unshifted character for printable keys),
// modifiers the SDL modifier state at the time of the event.
int32_t keyCodeFor(int32_t sym, uint16_t modifiers);
