/*
 * Scans an image row by row and, on meeting a border not yet followed, walks around it and stores
 * its pixels as one contour. find drives the scan and calls traceContour, which takes each step
 * through trace. They share labels: trace marks the border pixels and the background it looked at,
 * and the scan reads those marks to decide where a new border starts.
 */
#include "effects/ImageComponentFinder.h"

#include <cstddef>

namespace {

// East first, then clockwise on the screen (y grows downwards).
constexpr int32_t directionX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int32_t directionY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

} // namespace

bool ImageComponentFinder::foreground(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < width && y < height && image[x + y * width] == 0;
}

int32_t ImageComponentFinder::trace(int32_t x, int32_t y, int32_t start, int32_t label)
{
    for (int32_t k = 0; k < 8; ++k) {
        int32_t d = (start + k) & 7;
        int32_t qx = x + directionX[d];
        int32_t qy = y + directionY[d];
        if (foreground(qx, qy)) {
            labels[qx + qy * width] = label;
            return d;
        }
        bool inside = qx >= 0 && qy >= 0 && qx < width && qy < height;
        if (inside && labels[qx + qy * width] == 0)
            labels[qx + qy * width] = -1;
    }
    return noNeighbour;
}

void ImageComponentFinder::traceContour(int32_t x, int32_t y, Kind kind, int32_t label)
{
    // An outer start has background above it, so the search begins up-right (7). A hole start has
    // background below it, so the search begins down-left (3).
    int32_t d = trace(x, y, kind == Kind::Outer ? 7 : 3, label);
    if (d == noNeighbour)
        return; // an isolated pixel has no border to follow

    Contour points{{float(x), float(y)}};
    int32_t secondX = x + directionX[d];
    int32_t secondY = y + directionY[d];
    points.push_back({float(secondX), float(secondY)});

    int32_t px = secondX;
    int32_t py = secondY;
    // d + 6 is two steps clockwise past the pixel just left: after a step right (0) the search
    // begins upwards (6).
    d = trace(px, py, (d + 6) & 7, label);
    for (;;) {
        px += directionX[d];
        py += directionY[d];
        d = trace(px, py, (d + 6) & 7, label);
        // A thin shape can lead back through the first pixel midway, so the walk ends only when it
        // is also about to repeat its first step.
        bool closed = px == x && py == y && x + directionX[d] == secondX && y + directionY[d] == secondY;
        if (closed)
            break;
        points.push_back({float(px), float(py)});
    }
    found.push_back(std::move(points));
}

int32_t ImageComponentFinder::find(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight)
{
    // Cleared before the arguments are checked, so unusable input leaves an empty result.
    found.clear();
    nextLabel = 1;
    image = source;
    width = sourceWidth;
    height = sourceHeight;
    if (!image || width <= 0 || height <= 0)
        return 0;

    labels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int32_t x = 0; x < width; ++x)
        labels[x] = -1;

    for (int32_t y = 1; y < height - 1; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int32_t i = x + y * width;
            if (labels[i] != 0)
                continue;
            if (!foreground(x, y)) {
                labels[i] = -1;
                continue;
            }
            if (!foreground(x, y - 1)) {
                labels[i] = nextLabel;
                traceContour(x, y, Kind::Outer, nextLabel);
                ++nextLabel;
            }
            // A mark of -1 below means a tracer has already looked at that background, so its
            // border is not followed again.
            if (!foreground(x, y + 1) && labels[i + width] == 0) {
                if (labels[i] != 0)
                    labels[i] = 1;
                traceContour(x, y, Kind::Hole, 1);
            }
            // Passes the label on to inner pixels. The scan tests only a label's sign, not which
            // number it holds.
            if (labels[i] == 0 && x > 0 && labels[i - 1] > 0)
                labels[i] = labels[i - 1];
        }
    }

    labels.clear();
    labels.shrink_to_fit();
    image = nullptr;
    return static_cast<int32_t>(found.size());
}
