#include "effects/WormGeometry.h"

#include "effects/VectorMath.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {


// A unit vector perpendicular to `a` (a unit vector itself), built from the axis least
// aligned with it.
Vec3 perpendicularTo(const Vec3& a)
{
    float ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    Vec3 axis = ax <= ay && ax <= az ? Vec3{1, 0, 0} : (ay <= az ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    return normalized(cross(a, axis));
}

template <class Index>
int32_t writeTriangles(Index* out, int32_t sides, int32_t n)
{
    int32_t written = 0;
    auto triangle = [&](int32_t a, int32_t b, int32_t c) {
        out[written++] = static_cast<Index>(a);
        out[written++] = static_cast<Index>(b);
        out[written++] = static_cast<Index>(c);
    };
    for (int32_t h = 0; h + 1 < n; ++h) {
        for (int32_t i = 0; i < sides; ++i) {
            int32_t next = (i + 1) % sides;
            int32_t a = h * sides + i;
            int32_t b = h * sides + next;
            int32_t c = (h + 1) * sides + next;
            int32_t d = (h + 1) * sides + i;
            triangle(a, b, c);
            triangle(a, c, d);
        }
    }
    int32_t head = n * sides;
    int32_t tail = head + sides + 1;
    for (int32_t k = sides - 1; k >= 0; --k)
        triangle(head + sides, head + k, head + (k + 1) % sides);
    for (int32_t k = 0; k < sides; ++k)
        triangle(tail + sides, tail + k, tail + (k + 1) % sides);
    return written;
}

} // namespace

void WormGeometry::prepare(float newMaxLength)
{
    maxLength = newMaxLength;
    float segments = static_cast<float>(segmentsPerUnit) * maxLength;
    // A negative (or NaN) length gives no rings rather than a negative capacity.
    maxSegments = segments > 0.0f ? static_cast<int32_t>(segments) : 0;
    buildProfile();
}

void WormGeometry::buildProfile()
{
    int32_t count = sides;
    profile.assign(static_cast<size_t>(count > 0 ? count : 0), ProfilePoint{});
    if (count < 2)
        return; // no closed cross-section with fewer than two points

    for (int32_t i = 0; i < count; ++i) {
        float angle = static_cast<float>(i) * twoPi / static_cast<float>(count - 1);
        float u = shapeM * angle / 4.0f;
        float sum = std::pow(std::fabs(std::cos(u) / shapeA), shapeN2) +
                    std::pow(std::fabs(std::sin(u) / shapeB), shapeN3);
        float root = std::pow(sum, 1.0f / shapeN1);
        ProfilePoint& p = profile[i];
        if (root == 0.0f)
            continue; // the superformula has no radius here: the point sits at the centre
        float r = 1.0f / root;
        p.x = profileScale * r * std::cos(angle);
        p.y = profileScale * r * std::sin(angle);
    }

    // Edge k runs from point k to point k + 1; its normal (dy, -dx) points outwards for a
    // counter-clockwise profile. A point's normal is the normalised sum of its two edges'.
    int32_t edges = count - 1;
    std::vector<Vec3> edgeNormals(static_cast<size_t>(edges));
    for (int32_t k = 0; k < edges; ++k) {
        float dx = profile[k + 1].x - profile[k].x;
        float dy = profile[k + 1].y - profile[k].y;
        edgeNormals[k] = {dy, -dx, 0};
    }
    for (int32_t i = 0; i < edges; ++i) {
        const Vec3& before = edgeNormals[(i + edges - 1) % edges];
        Vec3 n = normalized(before + edgeNormals[i]);
        profile[i].nx = n.x;
        profile[i].ny = n.y;
    }
    profile[count - 1].nx = profile[0].nx;
    profile[count - 1].ny = profile[0].ny;
}

int32_t WormGeometry::indexCapacity() const
{
    return sides * (6 * maxSegments + 3) + 3;
}

int32_t WormGeometry::vertexCapacity() const
{
    return (maxSegments + 2) * sides + 2;
}

int32_t WormGeometry::ringCount(float& length) const
{
    if (profile.size() < 2)
        return 0;
    if (!(length < maxLength))
        length = maxLength;
    float segments = static_cast<float>(segmentsPerUnit) * length;
    if (!(segments > 0.0f))
        return 0;
    int32_t n = static_cast<int32_t>(segments);
    return n < maxSegments ? n : maxSegments;
}

Vec3 WormGeometry::sample(float time, float& thickness)
{
    thickness = 1.0f;
    return functor->evaluate(time, thickness);
}

int32_t WormGeometry::writeVertices(WormVertex* out, int32_t n, float length, float time)
{
    const int32_t S = static_cast<int32_t>(profile.size());
    float step = length / static_cast<float>(n);
    float thickness;

    // The frame starts from a point extrapolated ahead of the head. When it is undefined
    // (the head does not move, or moves along the line through the origin), any frame
    // around the tangent serves; later degenerate rings keep the previous ring's frame.
    Vec3 p0 = sample(time, thickness);
    Vec3 p1 = sample(time - step, thickness);
    Vec3 back = p0 * 2.0f - p1;
    Vec3 tangent = normalizedOr(p0 - back, Vec3{0, 0, 1});
    Vec3 reference = normalized(p0 + back);
    Vec3 side = normalizedOr(cross(tangent, reference), perpendicularTo(tangent));
    Vec3 normal = normalized(cross(side, tangent));

    capVertices.resize(static_cast<size_t>(2 * S));
    const float vScale = vRepeat / static_cast<float>(maxSegments - 1);
    const float uScale = uRepeat / static_cast<float>(S - 1);
    Vec3 previous = back;
    WormVertex* vertex = out;
    for (int32_t j = 0; j < n; ++j) {
        float tj = time - static_cast<float>(j) * step;
        float rj;
        Vec3 point = sample(tj, rj);
        tangent = normalizedOr(point - previous, tangent);
        normal = normalizedOr(cross(side, tangent), normal);
        side = normalizedOr(cross(tangent, normal), side);
        previous = point;

        float v = (time - tj) * vScale;
        WormVertex* kept = j == 0 ? &capVertices[0] : (j == n - 1 ? &capVertices[S] : nullptr);
        for (int32_t i = 0; i < S; ++i) {
            const ProfilePoint& p = profile[i];
            vertex->position = point + normal * (p.x * rj) + side * (p.y * rj);
            vertex->normal = normalized(normal * p.nx + side * p.ny);
            vertex->u = static_cast<float>(i) * uScale;
            vertex->v = v;
            if (kept) {
                kept[i] = *vertex;
                kept[i].normal = tangent;
            }
            ++vertex;
        }
    }

    writeCap(vertex, &capVertices[0], true, -capVertices[0].normal);
    writeCap(vertex + S + 1, &capVertices[S], false, capVertices[S].normal);
    return n * S + 2 * (S + 1);
}

// The ring's S vertices (in reverse profile order for the head) with the cap normal,
// then the centre: mean position and texture coordinate.
void WormGeometry::writeCap(WormVertex* out, const WormVertex* ring, bool reversed, const Vec3& normal) const
{
    const int32_t S = static_cast<int32_t>(profile.size());
    WormVertex centre;
    for (int32_t k = 0; k < S; ++k) {
        const WormVertex& source = ring[reversed ? S - 1 - k : k];
        out[k] = source;
        out[k].normal = normal;
        centre.position += source.position;
        centre.u += source.u;
        centre.v += source.v;
    }
    float inverseCount = 1.0f / static_cast<float>(S);
    centre.position = centre.position * inverseCount;
    centre.normal = normal;
    centre.u *= inverseCount;
    centre.v *= inverseCount;
    out[S] = centre;
}

int32_t WormGeometry::writeIndices(void* out, int32_t elementSize, int32_t n) const
{
    const int32_t S = static_cast<int32_t>(profile.size());
    if (elementSize == 2)
        return writeTriangles(static_cast<uint16_t*>(out), S, n);
    return writeTriangles(static_cast<uint32_t*>(out), S, n);
}
