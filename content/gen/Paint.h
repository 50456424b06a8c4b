// Paint: brush work on Images and Fields. Shapes are signed distance functions in pixel
// coordinates (negative inside); painting turns the distance into coverage with an edge
// about `softness` pixels wide, so every shape is anti-aliased. With `wrap` the shape is
// also painted across the opposite edges, which keeps tileable pictures seamless.
#pragma once

#include "content/gen/Image.h"

#include <vector>

struct Point {
    float x = 0.0f, y = 0.0f;
};
inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, float k) { return {a.x * k, a.y * k}; }

struct Box {
    float x0, y0, x1, y1;
};

class Shape {
public:
    virtual ~Shape() = default;
    virtual Box bounds() const = 0;
    virtual float distance(float x, float y) const = 0;
};

class Disc : public Shape {
public:
    Disc(Point centre, float radius) : c(centre), r(radius) {}
    Box bounds() const override { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
    float distance(float x, float y) const override;

private:
    Point c;
    float r;
};

// An ellipse rotated by `angle` (radians), radii rx along its axis and ry across.
class Ellipse : public Shape {
public:
    Ellipse(Point centre, float rx, float ry, float angle);
    Box bounds() const override;
    float distance(float x, float y) const override;

private:
    Point c;
    float rx, ry, cs, sn;
};

// A chain of round-capped segments whose radius varies along the chain: a brush stroke.
struct StrokePoint {
    float x, y, radius;
};
class Stroke : public Shape {
public:
    explicit Stroke(std::vector<StrokePoint> points);
    Box bounds() const override { return box; }
    float distance(float x, float y) const override;

private:
    std::vector<StrokePoint> pts;
    Box box;
};

// Even-odd filled polygon.
class Polygon : public Shape {
public:
    explicit Polygon(std::vector<Point> outline);
    Box bounds() const override { return box; }
    float distance(float x, float y) const override;

private:
    std::vector<Point> pts;
    Box box;
};

// Cubic Bezier sampled into a stroke whose radius follows `radius(t)` for t in [0, 1].
template <class R>
std::vector<StrokePoint> bezierStroke(Point p0, Point p1, Point p2, Point p3, R radius, int segments = 24)
{
    std::vector<StrokePoint> out;
    for (int i = 0; i <= segments; ++i) {
        const float t = float(i) / float(segments), s = 1.0f - t;
        const Point p = p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
        out.push_back({p.x, p.y, radius(t)});
    }
    return out;
}

// Paint colour `c` over the image where the shape is.
void paint(Image& image, const Shape& shape, Colour c, float softness = 1.0f, bool wrap = false);

// Combine coverage into a field: value = max(value, level * coverage) or, with `add`,
// value += level * coverage.
void paint(Field& field, const Shape& shape, float level, float softness = 1.0f, bool wrap = false, bool add = false);
