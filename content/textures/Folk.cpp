// The folk-art pictures: rosemaling paper patterns, the paper ribbons' branches, the
// painted river with its rose, the fiddle's ink decoration, the intro's lettering and
// the big road sign.
#include "content/textures/Common.h"
#include "content/textures/Lettering.h"
#include "content/textures/Motifs.h"
#include "content/textures/Textures.h"

#include "content/gen/Layouts.h"
#include "content/show/Rirazo.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

// Files under dir are named by name, which also seeds the ground noise, the ornament and the
// grain, so renaming a pattern changes its picture as well as its file.
bool pattern(const std::string& dir, const char* name, const Palette& p, float scale)
{
    Image img(512, 512, p.ground);
    // Uneven, hand-mixed ground.
    img.fill([&](float u, float v) {
        // The noise shifts the blend towards groundDark around a middle of 0.35: n of 0.5 gives
        // 0.65, n of -0.5 gives 0.05, and the clamp catches anything below 0.
        const float n = fbm(u, v, 3, 4, 0.5f, seedOf(name));
        return mix(p.ground, p.groundDark, clamp01(0.35f + n * 0.6f));
    });
    rosemalingField(img, p, hashName(name), scale, true);
    // The seed is one higher than the ground's, so that the grain does not follow the same noise.
    // It goes on last, over both ground and ornament.
    paperGrain(img, seedOf(name) + 1, 0.12f);
    return writePng(join(dir, name), img, PngChannels::Rgb);
}

// A ribbon strip: u across (0..1), v along and repeating. A stem down the middle with
// leaves to both sides, transparent around them.
bool branch(const std::string& dir, const char* name, bool flowering)
{
    const int s = 256;
    // The clear pixels still hold a dark green, so filtering at the edge of a leaf does not pull
    // in black.
    Image img(s, s, {0.2f, 0.3f, 0.15f, 0.0f});
    Random rnd(name);
    const Colour stem = hex(0x3b2a17), leafA = hex(flowering ? 0x5f8a3a : 0x2f6b3a), leafB = hex(flowering ? 0x8fb04a : 0x467f3c);
    std::vector<StrokePoint> pts;
    // Both ends are included, 33 points in all, and the sine makes one whole turn. The stem
    // therefore enters and leaves at x = 128 with the same slope, which lets the strip repeat
    // along v without a kink. It sways 12.8 pixels to either side.
    for (int i = 0; i <= 32; ++i) {
        const float y = float(i) / 32.0f * float(s);
        pts.push_back({s * 0.5f + std::sin(float(i) / 32.0f * 2.0f * pi) * s * 0.05f, y, s * 0.035f});
    }
    paint(img, Stroke(pts), stem, 1.0f, true);
    const int leaves = flowering ? 6 : 4;
    for (int k = 0; k < leaves; ++k) {
        // The half step keeps the spacing even across the repeat: four leaves sit at 32, 96, 160
        // and 224, and the next strip's first one comes 64 pixels later, at 288.
        const float y = (float(k) + 0.5f) / float(leaves) * float(s);
        const float side = k % 2 ? 1.0f : -1.0f;
        // This repeats the stem's own sine so that the leaf starts on the stem; change the two
        // together.
        const Point base{s * 0.5f + std::sin(y / float(s) * 2.0f * pi) * s * 0.05f, y};
        // The tip reaches at most 112.6 pixels out from a base no more than 12.8 off the middle,
        // so it stays between about 2.6 and 253.4 and inside the strip's width. The braces fix the
        // order of the two random draws.
        const Point tip{base.x + side * s * rnd.range(0.36f, 0.44f), y - s * rnd.range(0.08f, 0.16f)};
        leaf(img, base, tip, s * 0.16f, side * 0.6f, k % 2 ? leafA : leafB, hex(0xd8e0a0), true);
        if (flowering)
            blossom(img, {tip.x - side * s * 0.02f, tip.y + s * 0.06f}, s * 0.06f, hex(0xf2e6c8), hex(0xc0402a), float(k), true);
    }
    return writePng(join(dir, name), img, PngChannels::Rgba);
}

// The rose shape of the painted river as a mask in the 640 x 480 frame (1 inside).
Field roseMask(int w, int h)
{
    // Both scales are 1 when the mask is made in the rose image's own frame. For a 512 square and
    // a 640 x 480 frame they are 0.8 and about 1.07, which squeezes the bloom sideways so that it
    // matches once the square is stretched over the frame.
    const float sx = float(w) / rirazo::roseImageWidth, sy = float(h) / rirazo::roseImageHeight;
    const Point c{rirazo::roseCentreX * sx, rirazo::roseCentreY * sy};
    const float r = rirazo::roseRadius * sy;
    Field m(w, h, 0.0f);
    std::vector<Point> rim;
    for (int i = 0; i < 180; ++i) {
        const float a = 2.0f * pi * float(i) / 180.0f;
        // The cosine's absolute value repeats every 72 degrees and so gives five petals. The
        // radius factor is 1.13 at 0 degrees and falls to 1 at 36; the power below 1 keeps the
        // petals broad and the notches narrow.
        const float k = 1.0f + 0.13f * std::pow(std::fabs(std::cos(2.5f * a)), 0.6f);
        // r already carries sy, so multiplying by sx / sy leaves the horizontal radius scaled by
        // sx alone.
        rim.push_back({c.x + std::cos(a) * r * k * sx / sy, c.y + std::sin(a) * r * k});
    }
    paint(m, Polygon(rim), 1.0f);
    // Stem and two leaves below the bloom, all joined to it.
    paint(m, Stroke(bezierStroke(Point{c.x, c.y + r * 0.8f}, Point{c.x - r * 0.2f, c.y + r * 1.3f}, Point{c.x + r * 0.2f, c.y + r * 1.6f},
                                 Point{c.x, c.y + r * 2.05f}, [&](float) { return r * 0.07f; })),
          1.0f);
    paint(m, Ellipse({c.x - r * 0.42f, c.y + r * 1.4f}, r * 0.5f, r * 0.2f, -0.5f), 1.0f);
    paint(m, Ellipse({c.x + r * 0.4f, c.y + r * 1.6f}, r * 0.45f, r * 0.18f, 0.45f), 1.0f);
    return m;
}

// The painted river: bands of water in blues and greens flowing across, scrolls along
// the banks and the big rose in the middle.
Image riverPainting(int s, Field& relief)
{
    const Palette p = hallingdalBlue();
    Image img(s, s);
    img.fill([&](float u, float v) {
        // Five whole bands run down the picture and their sideways bend makes two whole waves
        // across, so the bands meet at opposite edges.
        const float flow = std::sin((v + 0.06f * std::sin(u * 2.0f * pi * 2.0f)) * 2.0f * pi * 5.0f) * 0.5f + 0.5f;
        const float n = fbm(u, v, 4, 3, 0.5f, 71);
        return mix(mix(hex(0x1d3f5e), hex(0x2e6a78), flow), hex(0x9cc4c0), clamp01(0.15f * flow + 0.2f * n));
    });
    relief = Field(s, s, 0.0f);
    Random rnd("river-strokes");
    // Light ripple strokes along the current.
    for (int i = 0; i < 70; ++i) {
        // The draws come in the order y, x, length; reordering them moves every ripple.
        const float y = rnd.range(0.0f, float(s)), x = rnd.range(0.0f, float(s)), len = rnd.range(0.08f, 0.2f) * s;
        // The stroke is 0.6 wide at its ends and, at s = 512, about 3.7 in the middle, where the
        // sine peaks.
        const auto st = bezierStroke(Point{x, y}, Point{x + len * 0.3f, y - s * 0.02f}, Point{x + len * 0.7f, y + s * 0.02f},
                                     Point{x + len, y}, [&](float t) { return 0.6f + s * 0.006f * std::sin(pi * t); });
        paint(img, Stroke(st), mix(hex(0xe8f0e6), hex(0x7fb0b8), rnd.unit()), 1.0f, true);
        paint(relief, Stroke(st), 0.5f, 2.0f, true);
    }
    // The scrolls go down before the rose, which has to cover them.
    rosemalingField(img, p, 99, 1.6f, true);
    // The rose, at the same place as in the height image.
    const float k = float(s) / rirazo::roseImageWidth, ky = float(s) / rirazo::roseImageHeight;
    const Point c{rirazo::roseCentreX * k, rirazo::roseCentreY * ky};
    const float r = rirazo::roseRadius * ky;
    Field mask = roseMask(s, s);
    // This tints the whole mask green, bloom included; the red rose painted afterwards covers the
    // bloom and leaves the stem and leaves showing. The maximum keeps a ripple that already stands
    // higher than 0.7.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (mask.at(x, y) > 0.0f) {
                img.blend(x, y, hex(0x2f5e34), mask.at(x, y));
                relief.at(x, y) = std::max(relief.at(x, y), 0.7f * mask.at(x, y));
            }
    Palette rp = telemarkRed();
    rp.primary = hex(0xb3321f);
    // The rose has its own generator, so changing the number of ripples does not reshape its
    // petals.
    Random rr("river-rose");
    rose(img, c, r * 1.05f, rp, rr, false);
    paint(relief, Disc(c, r * 1.05f), 1.0f, 3.0f);
    return img;
}

// Three files are written: the painting, its normal map and the height image. After a failed write
// the later ones are skipped and the result is false.
bool river(const std::string& dir)
{
    Field relief;
    Image img = riverPainting(512, relief);
    bool ok = writePng(join(dir, rirazo::paintingTexture), img, PngChannels::Rgba);
    // The blur comes before the normal map because slopes taken from hard stroke edges would show
    // as thin, harsh lines.
    relief.blur(2, 2, true);
    ok = ok && writePng(join(dir, "rosemaling_river-dot3.png"), normalMap(relief, 6.0f, true), PngChannels::Rgb);

    // Height image read by the rose particles: the rose is 0, everything else is a
    // non-zero relief, and a frame of background keeps the shape off the border.
    const int w = rirazo::roseImageWidth, h = rirazo::roseImageHeight;
    // The mask is drawn afresh at the frame's own size, since the one inside riverPainting was
    // square.
    Field mask = roseMask(w, h);
    Field height(w, h);
    height.fill([&](float u, float v) { return 0.45f + 0.25f * fbm(u, v, 4, 4, 0.5f, 5); });
    // The floor of 40/255 keeps a clear gap between rose and ground even at the soft rim: with
    // mask 0.49 and height 0.2 the product is about 0.14, which is lifted to 0.157. Plain ground
    // of 0.45 is unchanged where the mask is 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            height.at(x, y) = mask.at(x, y) >= 0.5f ? 0.0f : std::max(40.0f / 255.0f, height.at(x, y) * (1.0f - 0.6f * mask.at(x, y)));
    return ok && writePng(join(dir, rirazo::roseHeightTexture), height);
}

// Forty tapering curls are drawn at random places into a height field, which is saved solely as a
// normal map.
bool flowRelief(const std::string& dir)
{
    Field relief(512, 512, 0.0f);
    Random rnd("flow-relief");
    for (int i = 0; i < 40; ++i) {
        const Point c{rnd.range(0.0f, 512.0f), rnd.range(0.0f, 512.0f)};
        const float r = rnd.range(30.0f, 80.0f), a = rnd.range(0.0f, 6.28f);
        std::vector<StrokePoint> pts;
        // Each curl turns 3.5 radians, about 200 degrees, while its radius shrinks to 0.4 of r; a
        // curl of radius 50 ends at 20. The stroke swells from 1 to 8 and back.
        for (int k = 0; k <= 40; ++k) {
            const float t = float(k) / 40.0f;
            const float rr = r * (1.0f - 0.6f * t);
            pts.push_back({c.x + std::cos(a + 3.5f * t) * rr, c.y + std::sin(a + 3.5f * t) * rr, 1.0f + 7.0f * std::sin(pi * t)});
        }
        paint(relief, Stroke(pts), 1.0f, 6.0f, true);
    }
    relief.blur(3, 2, true);
    return writePng(join(dir, "rosemaling-flow-dot3.png"), normalMap(relief, 10.0f, true), PngChannels::Rgb);
}

// Pale maple with the black ink scrolls ("rosing") of a Hardanger fiddle.
bool fiddleInk(const std::string& dir)
{
    const int s = 512;
    Image img(s, s);
    img.fill([&](float u, float v) {
        // Without the noise the sine makes 20 whole cycles across, so the grain lines meet at the
        // left and right edges; the noise then bends them.
        const float grain = std::sin((u * 40.0f + 3.0f * fbm(u, v, 2, 3, 0.5f, 11)) * pi) * 0.5f + 0.5f;
        return mix(hex(0xd9b27a), hex(0xb7864c), grain * 0.5f + 0.2f * fbm(u, v, 8, 2, 0.5f, 12));
    });
    Field inkRelief(s, s, 0.0f);
    Random rnd("fele-ink");
    const Colour ink = hex(0x1b130c);
    for (int i = 0; i < 18; ++i) {
        const Point c{rnd.range(0.0f, float(s)), rnd.range(0.0f, float(s))};
        const float r = rnd.range(35.0f, 70.0f), a = rnd.range(0.0f, 6.28f);
        scroll(img, c, r, a, 4.2f, 7.0f, 0.7f, ink, true);
        scroll(img, c, r * 0.8f, a + pi, 2.0f, 4.0f, 0.5f, ink, true);
        // Five leaves fan out from a + 4.2, the same 4.2 that is handed to the larger scroll, so
        // change both together. They start at 0.3 r from the centre and reach 0.9 r.
        for (int k = 0; k < 5; ++k) {
            const float la = a + 4.2f + float(k) * 0.5f;
            const Point b{c.x + std::cos(la) * r * 0.3f, c.y + std::sin(la) * r * 0.3f};
            leaf(img, b, {b.x + std::cos(la) * r * 0.6f, b.y + std::sin(la) * r * 0.6f}, r * 0.14f, 0.5f, ink, hex(0x6b4a2a), true);
        }
        // Nine dots follow an arc of 2.4 radians just outside the scroll, at 1.15 r.
        for (int k = 0; k < 9; ++k)
            paint(img, Disc({c.x + std::cos(a + 0.3f * float(k)) * r * 1.15f, c.y + std::sin(a + 0.3f * float(k)) * r * 1.15f}, 2.5f), ink, 1.0f,
                  true);
    }
    // The ink lies slightly proud of the varnished wood.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const Colour& c = img.at(x, y);
            inkRelief.at(x, y) = clamp01(1.0f - (c.r + c.g + c.b) * 0.6f) + 0.15f * fbm(float(x) / s, float(y) / s, 16, 2, 0.5f, 13);
        }
    inkRelief.blur(1, 1, true);
    bool ok = writePng(join(dir, "fele_sadel.png"), img, PngChannels::Rgba);
    return ok && writePng(join(dir, "fele_sadel-dot3.png"), normalMap(inkRelief, 3.0f, true), PngChannels::Rgb);
}

// Cream lettering with a dark painted edge on transparent ground, one word per cell.
bool introText(const std::string& dir, const Fonts& fonts)
{
    const int w = layout::introTextWidth, h = layout::introTextHeight;
    Field ink(w, h, 0.0f);
    for (int i = 0; i < layout::introWords; ++i) {
        const TextBlock block = setText(fonts.lettering, layout::introWord[i], 100, 4);
        if (!block.ok)
            return false;
        float cell[4];
        layout::introCell(i, cell);
        // Cells are given with v pointing up while rows count downwards, hence the 1 minus: a cell
        // from 0.5 to 0.75 is centred at 0.375 h. The factors 0.94 and 0.98 below leave a little
        // air around each word.
        const float cx = (cell[0] + cell[2]) * 0.5f * w, cy = (1.0f - (cell[1] + cell[3]) * 0.5f) * h;
        place(ink, block.coverage, cx, cy, (cell[2] - cell[0]) * w * 0.94f, (cell[3] - cell[1]) * h * 0.98f);
    }
    // The ornament rosette in its square below the words.
    Image rosette(w, h, {0, 0, 0, 0});
    {
        const float* o = layout::introOrnament;
        const Point c{(o[0] + o[2]) * 0.5f * w, (1.0f - (o[1] + o[3]) * 0.5f) * h};
        // The radius is 0.42 of the square's width, leaving 0.08 free on each side.
        const float r = (o[2] - o[0]) * w * 0.42f;
        Random rnd("intro-ornament");
        Palette p = telemarkRed();
        p.light = hex(0xf4e7c5);
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * pi / 4.0f;
            leaf(rosette, c, {c.x + std::cos(a) * r, c.y + std::sin(a) * r}, r * 0.45f, 0.3f, k % 2 ? p.accent : p.secondary, p.light, false);
        }
        // Painted after the eight leaves so that it hides the point where they meet.
        rose(rosette, c, r * 0.45f, p, rnd, false);
    }
    // The dark edge is a blurred copy of the letters, so ink itself must stay sharp for the fill.
    Field edge = ink;
    edge.blur(3, 2, false);
    Image img(w, h, {0.1f, 0.06f, 0.03f, 0.0f});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The gain of 2.5 turns the soft blur into a firm outline: a blurred value of 0.4 is
            // already full strength, and 0.2 gives an alpha of 0.425.
            const float e = clamp01(edge.at(x, y) * 2.5f), c = ink.at(x, y);
            const float warm = 0.5f + 0.5f * std::sin(float(y) * 0.05f);
            const Colour letter = mix(hex(0xf4e7c5), hex(0xe7c27a), warm * 0.4f);
            Colour out = mix(Colour{0.12f, 0.06f, 0.03f, e * 0.85f}, letter, c);
            // The larger alpha wins, so letters are fully opaque and the edge alone stops at 0.85.
            out.a = std::max(e * 0.85f, c);
            const Colour& r = rosette.at(x, y);
            img.at(x, y) = r.a > 0.0f ? mix(out, {r.r, r.g, r.b, 1.0f}, r.a) : out;
        }
    return writePng(join(dir, "intro_text.png"), img, PngChannels::Rgba);
}

// A big Norwegian direction sign: white letters and arrows on blue, white rim, in an
// aluminium edge.
bool roadSign(const std::string& dir, const Fonts& fonts)
{
    const int w = 512, h = 256;
    Image img(w, h);
    img.fill([&](float u, float v) {
        const float grime = fbm(u, v, 4, 4, 0.5f, 41) * 0.08f;
        return mix(hex(0x1f4fa0), hex(0x0c2a5c), clamp01(v * 0.3f + grime));
    });
    Field ink(w, h, 0.0f);
    const char* lines[3] = {"Lyngsprett  12", "Vinterleir  2010", "Haustdans  560"};
    for (int i = 0; i < 3; ++i) {
        const TextBlock b = setText(fonts.sign, lines[i], 44, 2);
        if (!b.ok)
            return false;
        // Rows are centred at 52, 124 and 196, and the height limit of 70 keeps them apart at a
        // spacing of 72. The text spans at most x = 97 to 466, clear of the arrows, which end at
        // 84.
        place(ink, b.coverage, w * 0.55f, 52.0f + 72.0f * float(i), w * 0.72f, 70.0f);
    }
    for (int i = 0; i < 3; ++i) {
        // This is the same row formula as for the text, so that each arrow points level with its
        // line.
        const float y = 52.0f + 72.0f * float(i);
        paint(ink, Polygon({{28, y - 6}, {58, y - 6}, {58, y - 18}, {84, y}, {58, y + 18}, {58, y + 6}, {28, y + 6}}), 1.0f);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // From the outside in there are 6 pixels of aluminium, 4 of white and then the panel.
            // Inside this border the lettering is ignored.
            const bool rim = x < 10 || y < 10 || x >= w - 10 || y >= h - 10;
            const bool edge = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
            const float white = rim && !edge ? 1.0f : ink.at(x, y);
            // The aluminium edge profile, whose grey also paints the sign's back.
            img.at(x, y) = edge ? hex(0x9ca2a8) : mix(img.at(x, y), hex(0xf2f2ee), white);
        }
    return writeJpeg(join(dir, "stort_veiskilt.jpg"), img, 90);
}

} // namespace

// The first failure stops the chain and leaves the files already written in place. The two
// pictures that need fonts come last, so a missing font does not hold back the others.
bool paintFolk(const std::string& dir, const Fonts& fonts)
{
    return pattern(dir, "pattern_01.png", telemarkRed(), 1.0f) && pattern(dir, "pattern_02.png", hallingdalBlue(), 1.4f) &&
           pattern(dir, "pattern_03.png", ochreGreen(), 0.8f) && branch(dir, "branch.png", false) && branch(dir, "branch-2.png", true) &&
           river(dir) && flowRelief(dir) && fiddleInk(dir) && introText(dir, fonts) && roadSign(dir, fonts);
}
