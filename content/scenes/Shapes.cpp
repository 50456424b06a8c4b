/*
 * Builds flat outlines in polar form and turns beats and positions into item keys. An outline
 * starts as a radius for each direction, is sampled into points and, for a whole piece, is
 * measured and handed to the mesh builder as a slab. The two keying functions first empty the
 * channels they write, then append keys in the order given without sorting them. Nothing is kept
 * between calls.
 */
#include "content/scenes/Shapes.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

// The radius is a fraction of half of `size`, looked up before `angle` is added, so turning moves
// the finished shape without altering it. The last point stops one step short of the first.
std::vector<Vec2> polar(int n, float size, float angle, float (*radius)(float))
{
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * pi * float(i) / float(n);
        const float r = radius(a) * size * 0.5f;
        out.push_back({r * std::cos(a + angle), r * std::sin(a + angle)});
    }
    return out;
}

} // namespace

std::vector<Vec2> cutOutline(Cut kind, float size, float angle)
{
    switch (kind) {
    case Cut::Heart:
        return polar(64, size, angle, [](float a) {
            const float t = a - pi * 0.5f; // point downwards
            const float c = std::cos(t);
            // The notch at the top has radius 0.55 - 0.15 = 0.4 and the tip at the bottom 0.55 +
            // 0.45 + 0.15 = 1.15, so the tip reaches past half of `size`.
            return 0.55f + 0.45f * std::pow(std::fabs(std::sin(t * 0.5f)), 0.5f) - 0.15f * c * c * c;
        });
    case Cut::Tulip:
        return polar(72, size, angle, [](float a) { return 0.6f + 0.35f * std::fabs(std::sin(1.5f * a)) + 0.05f * std::cos(a); });
    case Cut::Star:
        return polar(80, size, angle, [](float a) { return 0.55f + 0.45f * std::pow(std::fabs(std::cos(4.0f * a)), 3.0f); });
    case Cut::Scallop:
        // Twelve lobes share 96 points, eight each, so both the cusps (0.88) and the crests (1.0)
        // fall on samples.
        return polar(96, size, angle, [](float a) { return 0.88f + 0.12f * std::fabs(std::sin(6.0f * a)); });
    case Cut::Leaf:
        return polar(64, size, angle, [](float a) {
            const float s = std::fabs(std::sin(a));
            return 1.0f - 0.6f * std::pow(s, 0.7f);
        });
    case Cut::Crescent:
        // The factor changes where the cosine is zero, so the outline has no step there; the
        // radius is 0.95 at angle 0 and 0.68 opposite.
        return polar(64, size, angle, [](float a) { return 0.5f + 0.45f * std::cos(a) * std::cos(a) * (std::cos(a) > 0 ? 1.0f : 0.4f); });
    case Cut::Drop:
        return polar(64, size, angle, [](float a) { return 0.45f + 0.5f * std::pow(0.5f + 0.5f * std::cos(a), 2.0f); });
    case Cut::Fiddle:
        return polar(96, size, angle, [](float a) {
            const float c = std::cos(a), s = std::sin(a);
            // The last term cuts in only near the waist, narrowing it to 0.37 against 1.0 at the
            // ends.
            return 0.55f + 0.45f * std::fabs(c) - 0.18f * std::pow(std::fabs(s), 8.0f) * (std::fabs(c) < 0.5f ? 1.0f : 0.0f);
        });
    case Cut::Rosette:
        return polar(120, size, angle, [](float a) { return 0.7f + 0.3f * std::pow(std::fabs(std::cos(4.0f * a)), 0.5f); });
    }
    // Reached only by a value outside the enumerators, such as Cut(9).
    return {};
}

void cutPiece(MeshBuilder& m, Cut kind, Vec3 centre, float size, float angle, float thickness)
{
    std::vector<Vec2> outline = cutOutline(kind, size, angle);
    // Starts inside out so that the first point sets all four bounds. They are taken after the
    // turn, so they fit the turned piece.
    float rect[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2& p : outline) {
        rect[0] = std::min(rect[0], p.x);
        rect[1] = std::min(rect[1], p.y);
        rect[2] = std::max(rect[2], p.x);
        rect[3] = std::max(rect[3], p.y);
    }
    m.slab(Placement::translate(centre), outline, thickness, rect);
}

void card(MeshBuilder& m, const Placement& at, float w, float h, const float uv[4])
{
    const float u0 = uv ? uv[0] : 0.0f, v0 = uv ? uv[1] : 0.0f, u1 = uv ? uv[2] : 1.0f, v1 = uv ? uv[3] : 1.0f;
    const float x = w * 0.5f;
    m.face(at, {{-x, 0, 0}, {x, 0, 0}, {x, h, 0}, {-x, h, 0}}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    // Same corners in reverse order, each keeping its texture coordinates, so the picture is
    // mirrored from behind.
    m.face(at, {{x, 0, 0}, {-x, 0, 0}, {-x, h, 0}, {x, h, 0}}, {{u1, v0}, {u0, v0}, {u0, v1}, {u1, v1}});
}

void keyPath(LwsItem& item, const std::vector<PathKey>& keys, int shape)
{
    // Only position is replaced; rotation and scale keys set earlier survive.
    for (int c : {PosX, PosY, PosZ})
        item.channels[c].keys.clear();
    for (const PathKey& k : keys) {
        item.channels[PosX].key(k.beat, k.position.x, shape);
        item.channels[PosY].key(k.beat, k.position.y, shape);
        item.channels[PosZ].key(k.beat, k.position.z, shape);
    }
}

void keyCamera(LwsItem& item, const std::vector<CameraKey>& keys)
{
    // Relies on the position and angle channels being numbered 0 to 5.
    for (int c = 0; c < 6; ++c)
        item.channels[c].keys.clear();
    float lastHeading = 0.0f;
    for (size_t i = 0; i < keys.size(); ++i) {
        const CameraKey& k = keys[i];
        Vec2 hp = lookAngles(k.eye, k.target);
        // After a heading of 3.0, one of -3.0 becomes 3.28, a turn of 0.28 instead of 6. Comparing
        // with the unwrapped value lets full turns add up.
        if (i > 0)
            while (hp.x - lastHeading > pi)
                hp.x -= 2.0f * pi;
        if (i > 0)
            while (hp.x - lastHeading < -pi)
                hp.x += 2.0f * pi;
        lastHeading = hp.x;
        item.channels[PosX].key(k.beat, k.eye.x, TCB);
        item.channels[PosY].key(k.beat, k.eye.y, TCB);
        item.channels[PosZ].key(k.beat, k.eye.z, TCB);
        item.channels[Heading].key(k.beat, hp.x, TCB);
        item.channels[Pitch].key(k.beat, hp.y, TCB);
        item.channels[Bank].key(k.beat, 0.0f, TCB);
    }
}

Vec3 curvePoint(const std::vector<Vec3>& p, float t)
{
    const int n = int(p.size());
    // Needs at least two points. With three points, t = 2 gives i = 1 and f = 1, which lands
    // exactly on the last one; at the ends the missing neighbour is the end point itself.
    const int i = std::clamp(int(std::floor(t)), 0, n - 2);
    const float f = t - float(i);
    const Vec3 p0 = p[size_t(std::max(0, i - 1))], p1 = p[size_t(i)], p2 = p[size_t(i + 1)], p3 = p[size_t(std::min(n - 1, i + 2))];
    const float f2 = f * f, f3 = f2 * f;
    return (p1 * 2.0f + (p2 - p0) * f + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * f2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * f3) * 0.5f;
}
