// Perlin: the process-wide gradient-noise tables (classic reference Perlin noise) and the
// one-dimensional noise the effects use for smooth irregular motion. The 2D and 3D
// gradient tables are filled because their draws interleave with the 1D ones; nothing
// evaluates 2D or 3D noise.
//
// Usage: Perlin::instance().init() once at start-up, then Perlin::instance().noise1(x);
// Perlin::destroyInstance() at shutdown. noise1 repeats every 256 units and is 0 at
// every integer.
#pragma once

#include <cstdint>

class Perlin {
public:
    static constexpr int32_t tableSize = 4096; // B
    static constexpr int32_t storedEntries = 2 * tableSize + 2;

    // Tables start unfilled (zero); init fills them.
    Perlin() = default;
    virtual ~Perlin() = default;

    // Created on first use, with its tables unfilled.
    static Perlin& instance();
    static void destroyInstance();

    // Fills the tables from the fixed sequence, the same on every machine and run.
    void init();
    // One-dimensional noise, roughly in [-1, 1].
    float noise1(float x) const;

    int32_t perm[storedEntries] = {};
    float gradient3[storedEntries][3] = {};
    float gradient2[storedEntries][2] = {};
    float gradient1[storedEntries] = {};
};
