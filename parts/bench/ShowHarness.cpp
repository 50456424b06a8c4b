/*
 * Owns a hidden window, the device and the show's resources, draws Parts one frame at a time and
 * reads the window back. The constructor stops at the first failure and leaves its message in
 * `error`, so callers check ready() before frame() or pixels().
 */
#include "parts/bench/ShowHarness.h"

#include "parts/ShowResources.h"
#include "render/GL.h"
#include "render/Readback.h"

#include <cstring>

ShowHarness::ShowHarness(int32_t width, int32_t height)
    : width(width), height(height), window("scene harness", width, height)
{
    if (!window.ready()) {
        error = window.error;
        return;
    }
    device = new Device;
    if (!openShowResources(width, height))
        error = "the data folder could not be loaded (see above)";
}

ShowHarness::~ShowHarness()
{
    // Without a window the constructor made no device and opened nothing, so nothing is closed.
    if (window.ready()) {
        closeShowResources();
        device.reset();
    }
}

void ShowHarness::frame(const std::vector<Part*>& parts, float beat)
{
    device->reset();
    device->clearTarget({0, 0, 0, 0});
    RenderContext renderContext = device;
    for (Part* part : parts) {
        part->update(beat);
        part->render(renderContext, beat);
    }
    // Waits for the GPU, so a timing around frame() includes the drawing.
    glFinish();
}

std::vector<uint8_t> ShowHarness::pixels() const
{
    std::vector<uint8_t> rgb;
    readWindowPixels(width, height, rgb);
    // GL rows come bottom first.
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> flipped(rgb.size());
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&flipped[size_t(y) * row], &rgb[size_t(height - 1 - y) * row], row);
    return flipped;
}
