/*
 * Rasterises shapes into images and scalar fields by way of signed distances, negative inside a
 * shape and positive outside. Both paint() functions hand their target's size and a small callback
 * to cover(), which asks the shape for its bounds, samples its distance at pixel centres and turns
 * that into coverage. The callback alone decides how coverage alters the pixel, so a new shape
 * needs just bounds() and distance().
 */
#include "content/gen/Paint.h"

#include <cmath>

namespace {

float segmentDistance(float px, float py, const StrokePoint& a, const StrokePoint& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // Position of the nearest point along the segment, clamped to its ends. A segment of no length
    // uses point a and its radius.
    float t = len2 > 0.0f ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
    t = clamp01(t);
    const float qx = a.x + dx * t - px, qy = a.y + dy * t - py;
    // The radius is interpolated at the same position, so a stroke can taper from one point to the
    // next.
    return std::sqrt(qx * qx + qy * qy) - (a.radius + (b.radius - a.radius) * t);
}

// Visits every pixel within reach of the shape (and its wrapped copies) with its coverage.
template <class Visit>
void cover(int width, int height, const Shape& shape, float softness, bool wrap, Visit&& visit)
{
    const Box b = shape.bounds();
    // The soft edge reaches half of softness beyond the outline; the rest of the margin allows for
    // pixel centres and rounding.
    const float margin = softness + 1.0f;
    const int shifts = wrap ? 1 : 0;
    // Wrapping draws nine copies, each shifted by a whole image size. On a 256 wide image, a disc
    // at x = 2 with radius 5 also covers the last columns through its copy at 258. Copies outside
    // the image get empty loops.
    for (int sy = -shifts; sy <= shifts; ++sy)
        for (int sx = -shifts; sx <= shifts; ++sx) {
            const float ox = float(sx * width), oy = float(sy * height);
            const int x0 = std::max(0, int(std::floor(b.x0 + ox - margin)));
            const int y0 = std::max(0, int(std::floor(b.y0 + oy - margin)));
            const int x1 = std::min(width - 1, int(std::ceil(b.x1 + ox + margin)));
            const int y1 = std::min(height - 1, int(std::ceil(b.y1 + oy + margin)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float d = shape.distance(float(x) + 0.5f - ox, float(y) + 0.5f - oy);
                    // The outline itself gets coverage 0.5. With softness 2, coverage falls from 1
                    // at one pixel inside to 0 at one pixel outside. softness must be above zero.
                    const float coverage = clamp01(0.5f - d / softness);
                    if (coverage > 0.0f)
                        visit(x, y, coverage);
                }
        }
}

} // namespace

float Disc::distance(float x, float y) const
{
    return std::hypot(x - c.x, y - c.y) - r;
}

Ellipse::Ellipse(Point centre, float rx, float ry, float angle)
    : c(centre), rx(rx), ry(ry), cs(std::cos(angle)), sn(std::sin(angle))
{
}

Box Ellipse::bounds() const
{
    // A square of the larger radius holds the ellipse at any angle, at the cost of some pixels
    // visited in vain.
    const float r = std::max(rx, ry);
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

float Ellipse::distance(float x, float y) const
{
    const float dx = x - c.x, dy = y - c.y;
    const float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
    // Distance scaled by the local radius: exact on the axes, close enough elsewhere
    // for edges of a pixel or two.
    const float k = std::sqrt((u * u) / (rx * rx) + (v * v) / (ry * ry));
    // The centre has no direction to measure along and would divide by zero, so it gets the depth
    // to the nearest edge.
    if (k <= 1e-6f)
        return -std::min(rx, ry);
    const float len = std::sqrt(u * u + v * v);
    // len / k is how far the outline lies from the centre in this direction. For radii 4 and 2,
    // the point (6, 0) has k = 1.5 and a distance of 6 - 4 = 2.
    return len - len / k;
}

Stroke::Stroke(std::vector<StrokePoint> points) : pts(std::move(points))
{
    // The box starts inside out so that the first point sets all four sides. Without points it
    // stays that way, and cover() visits no pixel.
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const StrokePoint& p : pts) {
        box.x0 = std::min(box.x0, p.x - p.radius);
        box.y0 = std::min(box.y0, p.y - p.radius);
        box.x1 = std::max(box.x1, p.x + p.radius);
        box.y1 = std::max(box.y1, p.y + p.radius);
    }
}

float Stroke::distance(float x, float y) const
{
    if (pts.size() == 1)
        return std::hypot(x - pts[0].x, y - pts[0].y) - pts[0].radius;
    float best = 1e9f;
    // The smallest distance joins the segments into one shape, so overlaps at the joints are not
    // painted twice.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        best = std::min(best, segmentDistance(x, y, pts[i], pts[i + 1]));
    return best;
}

Polygon::Polygon(std::vector<Point> outline) : pts(std::move(outline))
{
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& p : pts) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
}

float Polygon::distance(float x, float y) const
{
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point a = pts[j], b = pts[i];
        best = std::min(best, segmentDistance(x, y, {a.x, a.y, 0.0f}, {b.x, b.y, 0.0f}));
        // Counts the edges crossed by a ray towards +x; an odd count means inside, whichever way
        // the outline winds. Comparing with > on both ends counts a shared corner once and skips
        // level edges, so the division never meets a zero height.
        if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

void paint(Image& image, const Shape& shape, Colour c, float softness, bool wrap)
{
    cover(image.width(), image.height(), shape, softness, wrap,
          [&](int x, int y, float coverage) { image.blend(x, y, c, coverage); });
}

void paint(Field& field, const Shape& shape, float level, float softness, bool wrap, bool add)
{
    cover(field.width(), field.height(), shape, softness, wrap, [&](int x, int y, float coverage) {
        float& v = field.at(x, y);
        // Without add, overlapping shapes keep the higher value; with add they pile up. Level 0.8
        // at coverage 0.5 over 0.6 leaves 0.6 or gives 1.0.
        v = add ? v + level * coverage : std::max(v, level * coverage);
    });
}
