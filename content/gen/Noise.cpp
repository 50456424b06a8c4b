/*
 * Builds repeating noise from an integer hash of lattice cells, with no stored state but one
 * constant gradient table. Lattice coordinates are wrapped to the period before they are hashed,
 * so opposite edges of a tile meet the same values. The fractal sums call the gradient noise with
 * doubling periods, while the cellular noise hashes feature points directly. Equal inputs and seed
 * give equal results.
 */
#include "content/gen/Noise.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

uint32_t mixBits(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

uint32_t hashCell(int32_t x, int32_t y, uint32_t seed)
{
    // y is mixed before x is folded in, so swapping the coordinates gives a different hash. The
    // unsigned products wrap around harmlessly, also for negative cells.
    return mixBits(uint32_t(x) * 0x8da6b343u ^ mixBits(uint32_t(y) * 0xd8163841u ^ seed));
}

int wrap(int i, int period)
{
    // The remainder of a negative number is negative or zero in C++: -1 with period 4 gives -1,
    // moved up to 3.
    const int m = i % period;
    return m < 0 ? m + period : m;
}

float fade(float t)
{
    // Goes from 0 to 1 with zero slope and curvature at both ends, so cells join without visible
    // creases.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// 256 unit gradients evenly around the circle, looked up by hash: the trigonometry is
// done once, not per lattice point.
struct Gradients {
    float x[256], y[256];
    Gradients()
    {
        for (int i = 0; i < 256; ++i) {
            const double a = double(i) * (2 * piDouble / 256.0);
            x[i] = float(std::cos(a));
            y[i] = float(std::sin(a));
        }
    }
};

float gradientDot(int32_t ix, int32_t iy, float dx, float dy, uint32_t seed)
{
    static const Gradients g;
    const uint32_t i = hashCell(ix, iy, seed) & 255u;
    return g.x[i] * dx + g.y[i] * dy;
}

} // namespace

float hashUnit(int32_t x, int32_t y, uint32_t seed)
{
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216,
    // so rounding can never give 1.
    return float(hashCell(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float gradientNoise(float x, float y, int period, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const float dx = x - fx, dy = y - fy;
    // Just the lattice corners are wrapped, not the offsets dx and dy. With period 4, x = 3.5 lies
    // between corners 3 and 0.
    const int ax = wrap(x0, period), bx = wrap(x0 + 1, period);
    const int ay = wrap(y0, period), by = wrap(y0 + 1, period);
    const float n00 = gradientDot(ax, ay, dx, dy, seed);
    const float n10 = gradientDot(bx, ay, dx - 1.0f, dy, seed);
    const float n01 = gradientDot(ax, by, dx, dy - 1.0f, seed);
    const float n11 = gradientDot(bx, by, dx - 1.0f, dy - 1.0f, seed);
    const float u = fade(dx), v = fade(dy);
    const float top = n00 + (n10 - n00) * u;
    const float bottom = n01 + (n11 - n01) * u;
    // With unit gradients the blend peaks at about 0.707 in the middle of a cell; the factor
    // stretches that to 1.
    return (top + (bottom - top) * v) * 1.41421356f;
}

float fbm(float u, float v, int basePeriod, int octaves, float gain, uint32_t seed)
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    int period = basePeriod;
    for (int k = 0; k < octaves; ++k) {
        // Each octave has its own seed, so the layers do not line up. Its period stays a whole
        // number, which keeps the sum tileable.
        sum += weight * gradientNoise(u * float(period), v * float(period), period, seed + uint32_t(k) * 101u);
        total += weight;
        weight *= gain;
        period *= 2;
    }
    // Dividing by the summed weights keeps the range: gain 0.5 over three octaves divides by 1.75.
    // At least one octave is needed.
    return sum / total;
}

float ridged(float u, float v, int basePeriod, int octaves, float gain, uint32_t seed)
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    int period = basePeriod;
    for (int k = 0; k < octaves; ++k) {
        // The crests lie where the noise crosses zero. Squaring narrows them: 0.5 becomes 0.25
        // while 1 stays 1.
        const float n = 1.0f - std::fabs(gradientNoise(u * float(period), v * float(period), period, seed + uint32_t(k) * 101u));
        sum += weight * n * n;
        total += weight;
        weight *= gain;
        period *= 2;
    }
    return sum / total;
}

CellSample cellular(float u, float v, int period, uint32_t seed)
{
    const float x = u * float(period), y = v * float(period);
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    CellSample s{1e9f, 1e9f, 0, 0.0f, 0.0f};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            const int wx = wrap(gx, period), wy = wrap(gy, period);
            // The hash uses the wrapped cell, the position the unwrapped one. At the left edge
            // with period 8, cell -1 takes the point of cell 7 but places it left of 0.
            const float px = float(gx) + hashUnit(wx, wy, seed);
            const float py = float(gy) + hashUnit(wx, wy, seed ^ 0x5bd1e995u);
            const float dx = px - x, dy = py - y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < s.nearest) {
                // The old nearest point becomes the second nearest before it is replaced.
                s.second = s.nearest;
                s.nearest = d;
                s.id = hashCell(wx, wy, seed ^ 0x68e31da4u);
                s.toX = dx;
                s.toY = dy;
            } else if (d < s.second) {
                s.second = d;
            }
        }
    return s;
}
