// Noise: tileable gradient noise, fractal sums of it and cellular (Worley) noise over
// the unit square. Every function takes its period in cells, so a picture built from
// them repeats seamlessly when its coordinates run over [0, 1).
#pragma once

#include <cstdint>

// Gradient noise in about [-1, 1] at (x, y) in cells; repeats every `period` cells.
float gradientNoise(float x, float y, int period, uint32_t seed);

// Fractal sum over [0,1)^2: octave k has period basePeriod * 2^k and weight gain^k.
// The result is normalised to about [-1, 1].
float fbm(float u, float v, int basePeriod, int octaves, float gain, uint32_t seed);

// 1 - |noise| summed over octaves: sharp crests, in about [0, 1].
float ridged(float u, float v, int basePeriod, int octaves, float gain, uint32_t seed);

struct CellSample {
    float nearest;    // distance to the nearest feature point, in cells
    float second;     // distance to the second nearest
    uint32_t id;      // hash of the nearest cell, stable across tiles
    float toX, toY;   // vector from the sample to the nearest feature point, in cells
};

// Cellular noise with one jittered feature point per cell, `period` cells across.
CellSample cellular(float u, float v, int period, uint32_t seed);

// A float in [0, 1) from any integers; the building block of the above.
float hashUnit(int32_t x, int32_t y, uint32_t seed);
