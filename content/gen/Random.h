// Random: the generators' only source of chance, a seeded 64-bit stream (splitmix64),
// so every build draws the same numbers. Seeds come from names (hashName) so that adding
// a texture or a mesh part never shifts the numbers another one draws.
#pragma once

#include <cstdint>

inline uint64_t hashName(const char* name)
{
    uint64_t h = 1469598103934665603ull;
    for (; *name; ++name)
        h = (h ^ uint8_t(*name)) * 1099511628211ull;
    return h;
}

class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    explicit Random(const char* name) : state(hashName(name)) {}

    uint32_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    // [0, 1)
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // [a, b)
    float range(float a, float b) { return a + (b - a) * unit(); }
    // [-1, 1)
    float signedUnit() { return unit() * 2.0f - 1.0f; }
    // 0 .. n-1
    int below(int n) { return int(unit() * float(n)); }

private:
    uint64_t state;
};
