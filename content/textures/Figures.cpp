// Carved reliefs and cut-out figures: the faces, angel and gargoyles of the ruins, the
// Gudbrandsdal acanthus carving, the fiddler's animation strip and the falling leaf.
// Reliefs start from a height field built of domes and grooves; colour, "-spec" and
// "-dot3" are derived from it, with cavities darkened as weathering would.
#include "content/textures/Common.h"
#include "content/textures/Motifs.h"
#include "content/textures/Textures.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

constexpr int S = 512;

// Adds `amount` times a rounded dome over an ellipse (negative for a hollow).
void dome(Field& f, Point c, float rx, float ry, float angle, float amount)
{
    const float cs = std::cos(angle), sn = std::sin(angle), r = std::max(rx, ry);
    const int x0 = std::max(0, int(c.x - r - 1)), x1 = std::min(f.width() - 1, int(c.x + r + 1));
    const int y0 = std::max(0, int(c.y - r - 1)), y1 = std::min(f.height() - 1, int(c.y + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = float(x) + 0.5f - c.x, dy = float(y) + 0.5f - c.y;
            const float u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
            const float k = u * u + v * v;
            if (k < 1.0f)
                f.at(x, y) += amount * std::sqrt(1.0f - k);
        }
}

// A raised tapering roll along a curve: hair locks, beard strands, feathers, leaf ribs.
void roll(Field& f, Point a, Point b, Point c, Point d, float width, float amount)
{
    paint(f, Stroke(bezierStroke(a, b, c, d, [&](float t) { return 0.5f + width * std::sin(pi * (0.1f + 0.85f * t)); })), amount, 3.0f, false,
          true);
}

// A carved head: brow, deep eye sockets with round eyes, long nose, grooved mouth,
// locks of hair around the crown and a plaited beard. `wild` gives a gargoyle's
// bulging eyes, horns and open maw instead of a calm face.
void carvedHead(Field& f, Point c, float size, bool wild, Random& rnd)
{
    dome(f, c, size * 0.42f, size * 0.55f, 0.0f, 0.45f);
    dome(f, {c.x, c.y - size * 0.12f}, size * 0.36f, size * 0.1f, 0.0f, 0.12f); // brow
    for (float side : {-1.0f, 1.0f}) {
        const Point eye{c.x + side * size * 0.16f, c.y - size * 0.02f};
        dome(f, eye, size * 0.1f, size * 0.07f, 0.0f, -0.22f);
        dome(f, eye, size * (wild ? 0.08f : 0.055f), size * (wild ? 0.07f : 0.045f), 0.0f, wild ? 0.3f : 0.18f);
        if (wild)
            roll(f, {c.x + side * size * 0.25f, c.y - size * 0.4f}, {c.x + side * size * 0.4f, c.y - size * 0.6f},
                 {c.x + side * size * 0.5f, c.y - size * 0.75f}, {c.x + side * size * 0.38f, c.y - size * 0.85f}, size * 0.07f, 0.35f);
    }
    dome(f, {c.x, c.y + size * 0.08f}, size * 0.06f, size * 0.17f, 0.0f, 0.25f); // nose
    if (wild) {
        dome(f, {c.x, c.y + size * 0.32f}, size * 0.2f, size * 0.1f, 0.0f, -0.35f);
        dome(f, {c.x, c.y + size * 0.35f}, size * 0.08f, size * 0.05f, 0.0f, 0.2f); // tongue
    } else {
        dome(f, {c.x, c.y + size * 0.3f}, size * 0.14f, size * 0.025f, 0.0f, -0.15f);
    }
    // Hair: locks curling out from the crown.
    for (int i = 0; i < 9; ++i) {
        const float a = pi + pi * float(i) / 8.0f;
        const Point s{c.x + std::cos(a) * size * 0.35f, c.y + std::sin(a) * size * 0.48f};
        const Point e{c.x + std::cos(a) * size * 0.62f, c.y + std::sin(a) * size * 0.68f};
        roll(f, s, s + (e - s) * 0.3f + Point{rnd.signedUnit() * size * 0.05f, 0}, e, e + Point{std::cos(a + 1.5f) * size * 0.06f, std::sin(a + 1.5f) * size * 0.06f},
             size * 0.045f, 0.18f);
    }
    if (!wild)
        for (int i = 0; i < 5; ++i) {
            const float x = c.x + (float(i) - 2.0f) * size * 0.07f;
            roll(f, {x, c.y + size * 0.38f}, {x + size * 0.03f, c.y + size * 0.5f}, {x - size * 0.03f, c.y + size * 0.6f},
                 {x + size * 0.01f, c.y + size * 0.72f}, size * 0.03f, 0.15f);
        }
}

// Colour of weathered stone or wood from a relief: cavities darker, crests lighter.
void weather(MaterialSet& m, Colour deep, Colour mid, Colour crest, uint32_t seed, float shine)
{
    Field cavity = m.height;
    cavity.blur(6, 2, true);
    const int w = m.height.width(), h = m.height.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float hgt = m.height.at(x, y), occl = clamp01(0.5f + (hgt - cavity.at(x, y)) * 4.0f);
            const float n = fbm(float(x) / float(w), float(y) / float(h), 8, 4, 0.5f, seed) * 0.5f + 0.5f;
            m.colour.at(x, y) = ramp({deep, mid, crest}, clamp01(occl * 0.7f + n * 0.3f));
            m.specular.at(x, y) = clamp01(shine * (occl * 0.8f + 0.2f) * (0.7f + 0.3f * n));
        }
}

MaterialSet relief(uint32_t seed)
{
    MaterialSet m{Image(S, S), Field(S, S), Field(S, S)};
    m.height.fill([&](float u, float v) { return 0.2f + 0.04f * fbm(u, v, 16, 3, 0.5f, seed); });
    return m;
}

void finishRelief(MaterialSet& m)
{
    m.height.blur(1, 1, true);
    for (float& v : m.height.data())
        v = clamp01(v);
}

bool faces(const std::string& dir)
{
    // Ansikter: a frieze of four carved heads in grey stone.
    MaterialSet a = relief(201);
    Random rnd("ansikter");
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            carvedHead(a.height, {(float(i) + 0.5f) * S / 2.0f, (float(j) + 0.5f) * S / 2.0f}, S * 0.36f, false, rnd);
    finishRelief(a);
    weather(a, hex(0x2e2b27), hex(0x6f695e), hex(0xb5ad9b), 202, 0.4f);
    bool ok = writeSet(dir, "ansikter", a, SetAll, 8.0f);

    // Face: one large head in dark oak.
    MaterialSet f = relief(211);
    Random rf("face");
    carvedHead(f.height, {S * 0.5f, S * 0.55f}, S * 0.75f, false, rf);
    finishRelief(f);
    weather(f, hex(0x24160c), hex(0x5c3a1e), hex(0x9a6a3c), 212, 0.5f);
    ok = ok && writeSet(dir, "face", f, SetAll, 8.0f);

    // Face ruins: a broken stone head; broken-away shards are transparent.
    for (int k = 0; k < 2; ++k) {
        const char* base = k == 0 ? "face_ruins" : "face_ruins_2";
        MaterialSet r = relief(221 + uint32_t(k));
        Random rr(base);
        carvedHead(r.height, {S * 0.5f, S * 0.52f}, S * (k == 0 ? 0.7f : 0.55f), k == 1, rr);
        finishRelief(r);
        weather(r, hex(0x38342e), hex(0x7c766a), hex(0xc8c0ae), 223 + uint32_t(k), 0.3f);
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                const float u = float(x) / S, v = float(y) / S;
                const CellSample c = cellular(u, v, 5, 225 + uint32_t(k));
                const bool missing = (c.id % 5u) == 0u && v < 0.8f;
                const float crack = smoothstep(0.0f, 0.02f, c.second - c.nearest);
                r.colour.at(x, y).a = missing ? 0.0f : 1.0f;
                r.height.at(x, y) *= 0.7f + 0.3f * crack;
                r.colour.at(x, y) = scaled(r.colour.at(x, y), 0.6f + 0.4f * crack);
            }
        ok = ok && writeSet(dir, base, r, SetAll, 8.0f, true, std::string(base) + ".png");
    }
    return ok;
}

bool angel(const std::string& dir)
{
    MaterialSet m = relief(231);
    Random rnd("engel");
    const Point c{S * 0.5f, S * 0.34f};
    // Wings: rows of feathers sweeping out and down from the shoulders.
    for (float side : {-1.0f, 1.0f})
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 8; ++i) {
                const float t = float(i) / 7.0f;
                const Point root{c.x + side * S * (0.1f + 0.04f * float(row)), c.y + S * (0.12f + 0.06f * float(row))};
                const Point tip{root.x + side * S * (0.22f + 0.18f * t), root.y - S * 0.18f + S * 0.42f * t};
                roll(m.height, root, root + (tip - root) * 0.3f, root + (tip - root) * 0.7f + Point{0, -S * 0.03f}, tip, S * 0.018f, 0.2f - 0.04f * float(row));
            }
    // Robe folds.
    for (int i = 0; i < 7; ++i) {
        const float x = c.x + (float(i) - 3.0f) * S * 0.035f;
        roll(m.height, {x, c.y + S * 0.15f}, {x - S * 0.02f, c.y + S * 0.3f}, {x + S * 0.03f, c.y + S * 0.45f}, {x + (float(i) - 3.0f) * S * 0.02f, S * 0.97f},
             S * 0.02f, 0.22f);
    }
    carvedHead(m.height, c, S * 0.26f, false, rnd);
    // Halo ring.
    Field halo(S, S, 0.0f);
    std::vector<StrokePoint> ring;
    for (int i = 0; i <= 64; ++i) {
        const float a = 2.0f * pi * float(i) / 64.0f;
        ring.push_back({c.x + std::cos(a) * S * 0.17f, c.y - S * 0.03f + std::sin(a) * S * 0.17f, S * 0.012f});
    }
    paint(halo, Stroke(ring), 0.25f, 2.0f);
    for (size_t i = 0; i < halo.data().size(); ++i)
        m.height.data()[i] += halo.data()[i];
    finishRelief(m);
    weather(m, hex(0x3a3630), hex(0x948c7c), hex(0xe6dcc6), 232, 0.35f);
    return writeSet(dir, "engel", m, SetAll, 8.0f);
}

bool gargoyles(const std::string& dir)
{
    bool ok = true;
    for (int k = 0; k < 2; ++k) {
        const char* base = k == 0 ? "gargoyles-01" : "gargoyles-02";
        MaterialSet m = relief(241 + uint32_t(k));
        Random rnd(base);
        if (k == 0) {
            carvedHead(m.height, {S * 0.5f, S * 0.52f}, S * 0.8f, true, rnd);
        } else {
            for (int i = 0; i < 2; ++i)
                carvedHead(m.height, {S * (0.27f + 0.46f * float(i)), S * 0.5f}, S * 0.45f, true, rnd);
        }
        finishRelief(m);
        weather(m, hex(0x1f2120), hex(0x545a52), hex(0x9ea69a), 243 + uint32_t(k), 0.3f);
        ok = ok && writeSet(dir, base, m, SetAll, 9.0f);
    }
    return ok;
}

// Gudbrandsdal acanthus: carved pine leaves scrolling up from a stem, cut out.
bool gudbrandsdal(const std::string& dir)
{
    Field carve(S, S, 0.0f);
    Random rnd("gudbrandsdal");
    roll(carve, {S * 0.5f, S * 0.98f}, {S * 0.45f, S * 0.7f}, {S * 0.55f, S * 0.45f}, {S * 0.5f, S * 0.2f}, S * 0.03f, 0.6f);
    for (int i = 0; i < 7; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f, y = S * (0.85f - 0.1f * float(i));
        const float reach = S * (0.36f - 0.035f * float(i));
        const Point root{S * 0.5f, y};
        const Point tip{S * 0.5f + side * reach, y - S * 0.12f};
        // Each acanthus leaf: a fat curling roll with smaller lobes along its back.
        roll(carve, root, {root.x + side * reach * 0.4f, y + S * 0.05f}, {tip.x, tip.y + S * 0.1f}, tip, S * 0.045f, 0.7f);
        for (int l = 0; l < 3; ++l) {
            const float t = 0.35f + 0.22f * float(l);
            const Point p{root.x + (tip.x - root.x) * t, root.y + (tip.y - root.y) * t - S * 0.02f};
            roll(carve, p, {p.x + side * S * 0.03f, p.y - S * 0.06f}, {p.x + side * S * 0.08f, p.y - S * 0.07f},
                 {p.x + side * S * 0.09f, p.y - S * 0.03f}, S * 0.02f, 0.5f);
        }
        // Curl at the tip.
        roll(carve, tip, {tip.x + side * S * 0.04f, tip.y - S * 0.02f}, {tip.x + side * S * 0.02f, tip.y + S * 0.05f},
             {tip.x - side * S * 0.02f, tip.y + S * 0.02f}, S * 0.02f, 0.5f);
    }
    dome(carve, {S * 0.5f, S * 0.16f}, S * 0.07f, S * 0.09f, 0.0f, 0.6f); // bud at the top
    carve.blur(1, 1, false);
    MaterialSet m{Image(S, S), carve, Field(S, S)};
    weather(m, hex(0x4a2c12), hex(0x9a6a34), hex(0xe2b977), 251, 0.5f);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
            m.colour.at(x, y).a = smoothstep(0.03f, 0.1f, carve.at(x, y));
    Image spec(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const float s = m.specular.at(x, y);
            spec.at(x, y) = {s, s, s, 1.0f};
        }
    Field h = carve;
    for (float& v : h.data())
        v = clamp01(v);
    return writePng(join(dir, "gudbrandsdal.png"), m.colour, PngChannels::Rgba) &&
           writePng(join(dir, "gudbrandsdal-spec.png"), spec, PngChannels::Rgb) &&
           writePng(join(dir, "gudbrandsdal-dot3.png"), normalMap(h, 6.0f, false), PngChannels::Rgb);
}

// The fiddler in three frames side by side: black hat, red vest, white sleeves, dark
// breeches, the fiddle under his chin and the bow at three points of its stroke.
bool felemann(const std::string& dir)
{
    const int w = 1024, h = 512;
    Image img(w, h, {0.1f, 0.08f, 0.06f, 0.0f});
    const float fw = float(w) / 3.0f;
    for (int k = 0; k < 3; ++k) {
        const float cx = fw * (float(k) + 0.5f);
        auto P = [&](float x, float y) { return Point{cx + x * fw, y * float(h)}; };
        const Colour skin = hex(0xe0b08a), shirt = hex(0xefe9dc), vest = hex(0xa3281c), dark = hex(0x1e1a1c), brown = hex(0x7a4a1e);
        const float sway = (float(k) - 1.0f) * 0.01f;
        // Legs and shoes.
        paint(img, Polygon({P(-0.12f, 0.6f), P(-0.02f, 0.6f), P(-0.04f, 0.92f), P(-0.13f, 0.92f)}), dark);
        paint(img, Polygon({P(0.02f, 0.6f), P(0.12f, 0.6f), P(0.13f, 0.92f), P(0.04f, 0.92f)}), dark);
        paint(img, Polygon({P(-0.13f, 0.8f), P(-0.04f, 0.8f), P(-0.04f, 0.92f), P(-0.13f, 0.92f)}), shirt); // knee socks
        paint(img, Polygon({P(0.04f, 0.8f), P(0.13f, 0.8f), P(0.13f, 0.92f), P(0.04f, 0.92f)}), shirt);
        paint(img, Ellipse(P(-0.1f, 0.94f), fw * 0.06f, fw * 0.025f, 0.0f), dark);
        paint(img, Ellipse(P(0.1f, 0.94f), fw * 0.06f, fw * 0.025f, 0.0f), dark);
        // Body: shirt, vest with silver buttons.
        paint(img, Polygon({P(-0.16f + sway, 0.3f), P(0.16f + sway, 0.3f), P(0.14f, 0.62f), P(-0.14f, 0.62f)}), shirt);
        paint(img, Polygon({P(-0.13f + sway, 0.31f), P(0.13f + sway, 0.31f), P(0.12f, 0.6f), P(-0.12f, 0.6f)}), vest);
        for (int b = 0; b < 5; ++b)
            paint(img, Disc(P(sway * 0.5f, 0.35f + 0.05f * float(b)), fw * 0.012f), hex(0xd8d8d0));
        // Head and hat.
        paint(img, Ellipse(P(sway, 0.22f), fw * 0.075f, fw * 0.09f, 0.0f), skin);
        paint(img, Polygon({P(-0.1f + sway, 0.15f), P(0.1f + sway, 0.15f), P(0.07f + sway, 0.06f), P(-0.07f + sway, 0.06f)}), dark);
        paint(img, Ellipse(P(sway, 0.155f), fw * 0.15f, fw * 0.02f, 0.0f), dark);
        // Fiddle held at the left shoulder, pointing out to the right of the picture.
        paint(img, Ellipse(P(-0.09f, 0.33f), fw * 0.09f, fw * 0.045f, -0.35f), brown);
        paint(img, Stroke({{P(-0.02f, 0.3f).x, P(-0.02f, 0.3f).y, fw * 0.012f}, {P(0.2f, 0.2f).x, P(0.2f, 0.2f).y, fw * 0.01f}}), dark);
        // Bowing arm and bow: the bow sweeps across the strings frame by frame.
        const float bowAngle = -0.5f + 0.35f * float(k);
        const Point hand = P(0.1f + 0.05f * float(k), 0.42f - 0.04f * float(k));
        paint(img, Stroke({{P(0.15f, 0.33f).x, P(0.15f, 0.33f).y, fw * 0.03f}, {hand.x, hand.y, fw * 0.025f}}), shirt);
        paint(img, Disc(hand, fw * 0.022f), skin);
        const Point bowA{hand.x - std::cos(bowAngle) * fw * 0.35f, hand.y - std::sin(bowAngle) * fw * 0.35f};
        const Point bowB{hand.x + std::cos(bowAngle) * fw * 0.1f, hand.y + std::sin(bowAngle) * fw * 0.1f};
        paint(img, Stroke({{bowA.x, bowA.y, 1.5f}, {bowB.x, bowB.y, 1.5f}}), hex(0x3a2614));
    }
    return writePng(join(dir, "felemann.png"), img, PngChannels::Rgba);
}

// A birch leaf sprite: ovate with a toothed rim and a short stalk, its veins both
// painted and raised, turning from green at the heart to gold and red at the rim.
bool leafSprite(const std::string& dir)
{
    const int s = 256;
    const Point base{s * 0.5f, s * 0.8f}, tip{s * 0.5f, s * 0.06f};
    std::vector<Point> outline;
    const int n = 160;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * pi * float(i) / float(n);
        const float t = 0.5f - 0.5f * std::cos(a);               // 0 at the base, 1 at the tip
        const float width = std::sin(pi * std::pow(t, 0.8f)) * (1.0f - 0.45f * t) * s * 0.36f;
        const float teeth = 1.0f + 0.06f * std::fabs(std::sin(a * 18.0f)); // the serrated rim
        const float side = std::sin(a) >= 0.0f ? 1.0f : -1.0f;
        outline.push_back({base.x + side * width * teeth, base.y + (tip.y - base.y) * t});
    }
    Field body(s, s, 0.0f);
    paint(body, Polygon(outline), 1.0f, 1.2f);
    paint(body, Stroke({{base.x, base.y, 2.5f}, {base.x + 3.0f, s * 0.97f, 1.8f}}), 1.0f, 1.0f); // stalk
    Field veins(s, s, 0.0f);
    paint(veins, Stroke({{base.x, s * 0.97f, 2.2f}, {tip.x, tip.y + 8.0f, 0.8f}}), 1.0f, 1.2f);
    for (int i = 0; i < 9; ++i) {
        const float t = 0.08f + 0.095f * float(i);
        const Point p{base.x, base.y + (tip.y - base.y) * t};
        const float reach = std::sin(pi * std::pow(t, 0.8f)) * (1.0f - 0.45f * t) * s * 0.33f;
        for (float side : {-1.0f, 1.0f})
            paint(veins, Stroke({{p.x, p.y, 1.4f}, {p.x + side * reach, p.y - s * 0.09f, 0.5f}}), 0.8f, 1.2f);
    }
    Field edge = body;
    edge.blur(10, 2, false);
    Image img(s, s);
    Field relief(s, s), spec(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float b = body.at(x, y), v = veins.at(x, y) * b;
            const float inner = clamp01(edge.at(x, y) * 1.5f - 0.35f);
            const float n = fbm(float(x) / s, float(y) / s, 4, 3, 0.5f, 261) * 0.5f + 0.5f;
            Colour c = ramp({hex(0x8e2412), hex(0xcf7a1c), hex(0xd9b236), hex(0x7d9a2e)}, clamp01(inner * 0.9f + (n - 0.5f) * 0.4f));
            c = mix(c, hex(0xf0d880), v * 0.6f);
            c.a = b;
            img.at(x, y) = c;
            relief.at(x, y) = b * (0.55f + 0.1f * n) - 0.25f * v;
            spec.at(x, y) = b * (0.45f - 0.2f * v);
        }
    return writePng(join(dir, "leaf.png"), img, PngChannels::Rgba) && writeJpeg(join(dir, "leaf-spec.jpg"), spec, 88) &&
           writeJpeg(join(dir, "leaf-dot3.jpg"), normalMap(relief, 4.0f, false), 92);
}

} // namespace

bool paintFigures(const std::string& dir)
{
    return faces(dir) && angel(dir) && gargoyles(dir) && gudbrandsdal(dir) && felemann(dir) && leafSprite(dir);
}
