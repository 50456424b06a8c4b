// Image and Field: the generators' pictures in floating point. An Image holds linear
// RGBA in [0, 1], a Field one float per pixel (height fields, masks). Row 0 is the top
// of the picture, as in the files they are written to. Sampling wraps or clamps as the
// caller asks, so tileable materials stay seamless through every filter here.
// Writing files is ImageFiles.h's job.
#pragma once

#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>
#include <vector>

struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

inline Colour rgb(float r, float g, float b, float a = 1.0f)
{
    return {r, g, b, a};
}
// #rrggbb given as 0xrrggbb.
inline Colour hex(unsigned value, float a = 1.0f)
{
    return {float((value >> 16) & 255) / 255.0f, float((value >> 8) & 255) / 255.0f, float(value & 255) / 255.0f, a};
}
inline Colour mix(Colour x, Colour y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Colour scaled(Colour c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

inline float clamp01(float x)
{
    return std::min(1.0f, std::max(0.0f, x));
}
inline float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Colour ramp through evenly spaced stops.
Colour ramp(const std::vector<Colour>& stops, float t);

class Field {
public:
    Field() = default;
    Field(int width, int height, float value = 0.0f) : w(width), h(height), values(size_t(width) * height, value) {}

    int width() const { return w; }
    int height() const { return h; }
    float& at(int x, int y) { return values[size_t(y) * w + x]; }
    float at(int x, int y) const { return values[size_t(y) * w + x]; }
    float wrapped(int x, int y) const { return at(((x % w) + w) % w, ((y % h) + h) % h); }
    float clamped(int x, int y) const { return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); }
    // Bilinear, in pixels, wrapping.
    float sample(float x, float y) const;

    // Every pixel from f(u, v) with u, v the pixel centre in [0, 1).
    template <class F>
    void fill(F&& f)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x, y) = f((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
    }
    // Stretch the values to [lo, hi].
    void normalise(float lo = 0.0f, float hi = 1.0f);
    // Separable box blur of the given radius, repeated `passes` times (near Gaussian).
    void blur(int radius, int passes, bool tile);

    std::vector<float>& data() { return values; }
    const std::vector<float>& data() const { return values; }

private:
    int w = 0, h = 0;
    std::vector<float> values;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Colour fill = {}) : w(width), h(height), pixels(size_t(width) * height, fill) {}

    int width() const { return w; }
    int height() const { return h; }
    Colour& at(int x, int y) { return pixels[size_t(y) * w + x]; }
    const Colour& at(int x, int y) const { return pixels[size_t(y) * w + x]; }
    // Bilinear, in pixels; wraps when `tile`, else clamps.
    Colour sample(float x, float y, bool tile) const;

    template <class F>
    void fill(F&& f)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x, y) = f((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
    }
    // Paint `c` over the pixel with the given coverage (straight alpha, "over").
    void blend(int x, int y, Colour c, float coverage);

    // Half size by 2x2 averaging (alpha-weighted colour).
    Image halved() const;

private:
    int w = 0, h = 0;
    std::vector<Colour> pixels;
};

// Tangent-space normal map of a height field: red = +u (right), green = +v (up the
// picture, GL's texture convention once the file is loaded bottom row first), blue = out.
// `strength` is the height difference, in texel widths, that a step of 1.0 stands for.
Image normalMap(const Field& height, float strength, bool tile);

// Luminance of an image as a field.
Field luminance(const Image& image);
