// The random step of all particle and scene code. Every generator keeps its own state
// word with a fixed seed, so every run of the show draws the same numbers.
#pragma once

#include <cstdint>
#include <cstring>

// state = state * 16807 (mod 2^32), then the float whose bits are (state >> 9) | 0x40000000
// (a value in [2, 4)) minus 3: a value in [-1, 1).
inline float randomSigned(uint32_t& state)
{
    state *= 16807u;
    uint32_t bits = (state >> 9) | 0x40000000u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value - 3.0f;
}
