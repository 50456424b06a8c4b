// ImageComponentFinder: the outlines of the shapes in a one-byte-per-pixel image, as
// ordered pixel positions. Connected-component labelling by contour tracing: one raster
// scan; each untraced border it meets (outer borders of shapes and borders of holes) is
// followed with an eight-neighbour tracer. It keeps only the contours; it does not fill
// or measure shapes.
//
// Image convention: row-major, `width` bytes per row, pixel (x, y) at x + y * width, y
// growing downwards. A zero byte is foreground (shape), anything else background.
// Positions outside the image count as background, so shapes may touch the border.
#pragma once

#include "scene/Object.h"

#include <cstdint>
#include <vector>

class ImageComponentFinder : public Object {
public:
    struct Point {
        float x = 0;
        float y = 0;
    };
    using Contour = std::vector<Point>;

    // Replaces the previous result; returns the number of contours found. Each contour
    // starts at its first pixel in scan order; outer borders run clockwise on the screen,
    // hole borders the other way. Isolated pixels give no contour. The image is only
    // read during the call.
    int32_t find(const uint8_t* image, int32_t width, int32_t height);

    // The contours of the last find, in discovery order.
    const std::vector<Contour>& contours() const { return found; }

private:
    enum class Kind { Outer, Hole };
    static constexpr int32_t noNeighbour = 8;

    bool foreground(int32_t x, int32_t y) const;
    // First foreground neighbour of (x, y) searching clockwise from `start`: labels it
    // and returns its direction; marks background neighbours on the way as seen.
    // noNeighbour when there is none.
    int32_t trace(int32_t x, int32_t y, int32_t start, int32_t label);
    void traceContour(int32_t x, int32_t y, Kind kind, int32_t label);

    std::vector<Contour> found;
    std::vector<int32_t> labels; // alive only during find: 0 unvisited, -1 background seen
    int32_t nextLabel = 1;
    const uint8_t* image = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
