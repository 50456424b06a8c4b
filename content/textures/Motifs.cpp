/*
 * Paints folk ornament by building each motif from strokes, discs, ellipses and polygons.
 * rosemalingField lays a jittered grid over the picture and, in each cell, calls scroll, leaf,
 * rose and blossom, while rose draws its ring strokes with comma. Shapes painted later cover
 * earlier ones, so call order is layer order. One seeded Random feeds the whole field, including
 * the roses, so adding or removing a draw changes everything placed after it. paperGrain works
 * alone on pixels already present.
 */
#include "content/textures/Motifs.h"

#include "content/gen/Noise.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

Point polar(Point c, float r, float a)
{
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// Swell in the middle, points at both ends.
float taper(float t)
{
    return std::sin(pi * std::min(1.0f, std::max(0.0f, t)));
}

} // namespace

// The values follow the field order of Palette, from ground to outline, so reordering the struct
// would silently swap colours in all three sets.
Palette telemarkRed()
{
    return {hex(0x9a2a1c), hex(0x6b1a12), hex(0x1f4e5a), hex(0xd9a441), hex(0x2f6b3a), hex(0xf1e4c3), hex(0x1a120c)};
}

Palette hallingdalBlue()
{
    return {hex(0x2b4a6b), hex(0x1b3048), hex(0xb8402a), hex(0xe0b65a), hex(0x4f7a3e), hex(0xf3ead2), hex(0x10161f)};
}

Palette ochreGreen()
{
    return {hex(0xc99a3e), hex(0x9a7128), hex(0x2d5a3c), hex(0xa8321f), hex(0x24405e), hex(0xf6ecd0), hex(0x20160b)};
}

void scroll(Image& img, Point centre, float radius, float start, float sweep, float width, float curl, Colour c, bool wrap)
{
    std::vector<StrokePoint> pts;
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        // The radius shrinks linearly to radius * (1 - curl): with curl 0.55 the arc ends at 45%
        // of its starting radius.
        const float r = radius * (1.0f - curl * t);
        const Point p = polar(centre, r, start + sweep * t);
        // Squeezing t into 0.05 to 0.95 keeps the sine above zero under the fractional power, and
        // the added 0.3 keeps narrow scrolls from vanishing.
        pts.push_back({p.x, p.y, 0.3f + width * 0.5f * std::pow(taper(t * 0.9f + 0.05f), 0.7f)});
    }
    paint(img, Stroke(pts), c, 1.0f, wrap);
}

void leaf(Image& img, Point base, Point tip, float width, float bend, Colour body, Colour vein, bool wrap)
{
    const Point d = tip - base;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Unit normal of the leaf's axis. base and tip must differ, because their distance is the
    // divisor.
    const Point n{-d.y / len, d.x / len};
    std::vector<Point> outline;
    const int steps = 24;
    // One side runs from base to tip and the other back again, so the points form a single closed
    // loop.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= steps; ++i) {
            const float t = side == 0 ? float(i) / steps : 1.0f - float(i) / steps;
            const float w = width * 0.5f * std::pow(std::sin(pi * t), 0.8f) * (1.0f - 0.35f * t);
            const float s = side == 0 ? 1.0f : -1.0f;
            // The bend moves both sides the same way, curving the leaf without changing its
            // thickness. The vein below repeats this formula and must change with it to stay
            // centred.
            const float b = bend * std::sin(pi * t) * len * 0.15f;
            outline.push_back(base + d * t + n * (s * w + b));
        }
    paint(img, Polygon(outline), body, 1.0f, wrap);
    std::vector<StrokePoint> v;
    for (int i = 0; i <= 12; ++i) {
        const float t = 0.08f + 0.8f * float(i) / 12.0f;
        const Point p = base + d * t + n * (bend * std::sin(pi * t) * len * 0.15f);
        v.push_back({p.x, p.y, std::max(0.4f, width * 0.05f * (1.0f - t))});
    }
    paint(img, Stroke(v), vein, 1.0f, wrap);
}

void comma(Image& img, Point a, Point b, Point c, Point d, float width, Colour col, bool wrap)
{
    // The stroke swells quickly over the first quarter, then thins linearly. With width 20 the
    // value is 0.3 at t = 0, 0.3 + 10 * 0.75 = 7.8 at t = 0.25, and 0.3 again at the end.
    paint(img, Stroke(bezierStroke(a, b, c, d, [&](float t) { return 0.3f + width * 0.5f * (1.0f - t) * std::sqrt(t * 4.0f > 1.0f ? 1.0f : t * 4.0f); }, 20)),
          col, 1.0f, wrap);
}

void blossom(Image& img, Point centre, float radius, Colour petals, Colour heart, float angle, bool wrap)
{
    for (int i = 0; i < 5; ++i) {
        const float a = angle + 2.0f * pi * float(i) / 5.0f;
        paint(img, Ellipse(polar(centre, radius * 0.55f, a), radius * 0.5f, radius * 0.3f, a), petals, 1.0f, wrap);
    }
    // Painted after the petals so that it covers the place where they meet.
    paint(img, Disc(centre, radius * 0.25f), heart, 1.0f, wrap);
}

void rose(Image& img, Point centre, float radius, const Palette& p, Random& rnd, bool wrap)
{
    paint(img, Disc(centre, radius), p.primary, 1.2f, wrap);
    paint(img, Disc({centre.x + radius * 0.15f, centre.y + radius * 0.2f}, radius * 0.62f), scaled(p.primary, 0.6f), 1.5f, wrap);
    // Two rings of comma strokes, lighter outside.
    for (int ring = 0; ring < 2; ++ring) {
        const float r = radius * (ring == 0 ? 0.98f : 0.7f);
        const int n = ring == 0 ? 9 : 6;
        const Colour c = ring == 0 ? p.light : mix(p.light, p.secondary, 0.5f);
        // One draw per ring turns it at random, so a rose takes two draws from the caller's
        // generator.
        const float a0 = rnd.range(0.0f, 2.0f * pi);
        for (int i = 0; i < n; ++i) {
            if (ring == 0 && i == n - 1)
                continue; // the open side of the rose
            const float a = a0 + 2.0f * pi * float(i) / float(n);
            const float sweep = (ring == 0 ? 0.55f : 0.8f);
            // The stroke starts on the ring, bows outwards through its control points and ends at
            // 85% of the ring's radius, which gives the petals their inward hook.
            const Point s = polar(centre, r, a), e = polar(centre, r * 0.85f, a + sweep);
            const Point c1 = polar(centre, r * 1.08f, a + sweep * 0.35f), c2 = polar(centre, r * 1.02f, a + sweep * 0.7f);
            comma(img, s, c1, c2, e, radius * (ring == 0 ? 0.22f : 0.16f), c, wrap);
        }
    }
    // Heart: a crescent of dots.
    for (int i = 0; i < 5; ++i) {
        // Gives -162, -81, 0, 81 and 162 degrees, leaving the narrowest gap around 180.
        const float a = -pi * 0.9f + pi * 0.45f * float(i);
        paint(img, Disc(polar(centre, radius * 0.32f, a), radius * 0.07f), p.secondary, 1.0f, wrap);
    }
    paint(img, Disc(centre, radius * 0.12f), p.outline, 1.0f, wrap);
}

void rosemalingField(Image& img, const Palette& p, uint64_t seed, float scale, bool wrap)
{
    Random rnd(seed);
    const float w = float(img.width()), h = float(img.height());
    // A larger scale means fewer, larger cells, and never fewer than two per side. A width of 1024
    // at scale 1 gives 5.69, rounded to 6 cells.
    const int cells = std::max(2, int(std::round(w / (180.0f * scale))));
    const float cell = w / float(cells);
    // Scroll work first, so leaves and roses sit on top of it.
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Rows are spaced by h / w, so the same number of cells fills a picture that is not
            // square. Motif sizes still follow the cell's width.
            const Point c{(float(i) + 0.5f) * cell + rnd.signedUnit() * cell * 0.15f, (float(j) + 0.5f) * cell * h / w + rnd.signedUnit() * cell * 0.15f};
            const float a = rnd.range(0.0f, 2.0f * pi);
            scroll(img, c, cell * 0.42f, a, 2.6f, cell * 0.05f, 0.55f, p.groundDark, wrap);
            // Starts opposite the first scroll, so the pair winds around the centre from both
            // sides.
            scroll(img, c, cell * 0.38f, a + pi, 2.2f, cell * 0.035f, 0.6f, mix(p.secondary, p.ground, 0.3f), wrap);
            for (int k = 0; k < 4; ++k) {
                const float la = a + rnd.range(-0.6f, 0.6f) + float(k) * pi * 0.5f;
                // The leaf starts at 0.18 of a cell, inside the rose's radius of 0.2, so the rose
                // painted afterwards hides its base.
                const Point base = polar(c, cell * 0.18f, la);
                const Point tip = polar(c, cell * rnd.range(0.45f, 0.6f), la + rnd.range(-0.3f, 0.3f));
                const Colour body = k % 2 ? p.accent : mix(p.accent, p.primary, 0.5f);
                leaf(img, base, tip, cell * 0.14f, rnd.signedUnit(), body, mix(p.light, body, 0.3f), wrap);
            }
            rose(img, c, cell * 0.2f, p, rnd, wrap);
            for (int k = 0; k < 3; ++k) {
                // Steps of 2.1 radians are about a third of a turn, spreading the three blossoms
                // around the rose.
                const Point b = polar(c, cell * rnd.range(0.45f, 0.55f), a + 0.8f + float(k) * 2.1f);
                blossom(img, b, cell * 0.07f, p.light, p.secondary, rnd.range(0.0f, 6.28f), wrap);
            }
            for (int k = 0; k < 7; ++k) {
                // Seven dots follow an arc of 0.96 radians, their radii cycling through 0.012,
                // 0.016 and 0.020 of a cell.
                const Point d = polar(c, cell * 0.3f, a + 2.8f + float(k) * 0.16f);
                paint(img, Disc(d, cell * (0.012f + 0.004f * float(k % 3))), p.light, 1.0f, wrap);
            }
        }
}

void paperGrain(Image& img, uint32_t seed, float amount)
{
    const float w = float(img.width());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const float u = float(x) / w, v = float(y) / float(img.height());
            // Equal parts of coarse and fine noise; the fine frequency grows with the width, for
            // example 64 at 1024 pixels. The seed offset gives the two layers different seeds.
            const float fibre = fbm(u, v, 4, 4, 0.55f, seed) * 0.5f + fbm(u, v, int(w / 16.0f), 2, 0.5f, seed + 7) * 0.5f;
            Colour& c = img.at(x, y);
            // One factor for all three channels changes brightness but keeps their ratios. An
            // amount of 0 leaves the picture as it was.
            const float k = 1.0f + fibre * amount;
            c.r *= k;
            c.g *= k;
            c.b *= k;
        }
}
