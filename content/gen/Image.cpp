/*
 * Implements the filters behind the generators' pictures: ramps, bilinear sampling, blur,
 * painting, halving and normal maps. Coordinates outside the picture are either wrapped or clamped
 * before a pixel is read, and the wrap adds the size after the remainder because % can be negative
 * in C++. Colours are stored with straight alpha, so the operations that combine pixels by
 * coverage weight colour by alpha and divide it out again.
 */
#include "content/gen/Image.h"

Colour ramp(const std::vector<Colour>& stops, float t)
{
    if (stops.size() == 1)
        return stops[0];
    // With three stops and t = 0.75, x is 1.5, which mixes stops 1 and 2 half and half. At t = 1
    // the index is held at the second-last stop and the fraction becomes 1, giving the last stop
    // exactly. The list must not be empty.
    const float x = clamp01(t) * float(stops.size() - 1);
    const size_t i = std::min(size_t(x), stops.size() - 2);
    return mix(stops[i], stops[i + 1], x - float(i));
}

float Field::sample(float x, float y) const
{
    // floor rather than a cast keeps negative positions right: x = -0.25 gives column -1 and
    // fraction 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const float tx = x - fx, ty = y - fy;
    const float top = lerp(wrapped(x0, y0), wrapped(x0 + 1, y0), tx);
    const float bottom = lerp(wrapped(x0, y0 + 1), wrapped(x0 + 1, y0 + 1), tx);
    return lerp(top, bottom, ty);
}

void Field::normalise(float lo, float hi)
{
    const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
    // The lower bound on the range avoids dividing by zero, so a flat field becomes lo everywhere.
    // The field must hold at least one value.
    const float a = *mn, range = std::max(1e-12f, *mx - *mn);
    for (float& v : values)
        v = lo + (v - a) / range * (hi - lo);
}

namespace {

// One box pass along a line of n values spaced `stride` apart.
void boxLine(float* line, int n, int stride, int radius, bool tile, std::vector<float>& scratch)
{
    scratch.resize(size_t(n));
    // The line is overwritten in place while the window still needs old values, so the sums read
    // from this copy.
    for (int i = 0; i < n; ++i)
        scratch[size_t(i)] = line[size_t(i) * stride];
    auto get = [&](int i) {
        if (tile)
            return scratch[size_t(((i % n) + n) % n)];
        return scratch[size_t(std::clamp(i, 0, n - 1))];
    };
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i)
        sum += get(i);
    const float k = 1.0f / float(2 * radius + 1);
    for (int i = 0; i < n; ++i) {
        line[size_t(i) * stride] = sum * k;
        // Slides the window by adding the value that enters and subtracting the one that leaves,
        // so the cost does not grow with the radius. With radius 1 and clamping, 0 0 3 0 becomes 0
        // 1 1 1.
        sum += get(i + radius + 1) - get(i - radius);
    }
}

} // namespace

void Field::blur(int radius, int passes, bool tile)
{
    std::vector<float> scratch;
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y)
            boxLine(&values[size_t(y) * w], w, 1, radius, tile, scratch);
        for (int x = 0; x < w; ++x)
            boxLine(&values[size_t(x)], h, w, radius, tile, scratch);
    }
}

Colour Image::sample(float x, float y, bool tile) const
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const float tx = x - fx, ty = y - fy;
    auto get = [&](int px, int py) -> const Colour& {
        if (tile)
            return at(((px % w) + w) % w, ((py % h) + h) % h);
        return at(std::clamp(px, 0, w - 1), std::clamp(py, 0, h - 1));
    };
    return mix(mix(get(x0, y0), get(x0 + 1, y0), tx), mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), tx), ty);
}

void Image::blend(int x, int y, Colour c, float coverage)
{
    if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0.0f)
        return;
    Colour& d = at(x, y);
    const float sa = clamp01(c.a * coverage);
    const float outA = sa + d.a * (1.0f - sa);
    if (outA <= 1e-6f) {
        d = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    // The old colour counts only by the alpha still showing through. Half coverage of an opaque
    // colour over a clear pixel keeps that colour pure with alpha 0.5.
    const float keep = d.a * (1.0f - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

Image Image::halved() const
{
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    Image out(hw, hh);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    // The clamp matters when a side is already 1, where the same row or column is
                    // read twice.
                    const Colour& c = at(std::min(w - 1, 2 * x + i), std::min(h - 1, 2 * y + j));
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            const float k = sum.a > 1e-6f ? 1.0f / sum.a : 0.0f;
            // One opaque red pixel among three clear ones gives pure red with alpha 0.25. Without
            // the weighting, the hidden colour of clear pixels would bleed into the edges.
            out.at(x, y) = {sum.r * k, sum.g * k, sum.b * k, sum.a * 0.25f};
        }
    return out;
}

Image normalMap(const Field& height, float strength, bool tile)
{
    const int w = height.width(), h = height.height();
    Image out(w, h);
    auto get = [&](int x, int y) { return tile ? height.wrapped(x, y) : height.clamped(x, y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float du = (get(x + 1, y) - get(x - 1, y)) * 0.5f * strength;
            // Rows run down the picture while v runs up it.
            const float dv = (get(x, y - 1) - get(x, y + 1)) * 0.5f * strength;
            const float len = std::sqrt(du * du + dv * dv + 1.0f);
            // The normal leans away from the rising side. A flat spot gives (0.5, 0.5, 1); du = 1
            // with dv = 0 gives red about 0.15 and blue about 0.85.
            out.at(x, y) = {(-du / len) * 0.5f + 0.5f, (-dv / len) * 0.5f + 0.5f, (1.0f / len) * 0.5f + 0.5f, 1.0f};
        }
    return out;
}

Field luminance(const Image& image)
{
    Field f(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour& c = image.at(x, y);
            f.at(x, y) = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        }
    return f;
}
