/*
 * Copies the back buffer to memory, either at once or in two steps. In the two-step way, start has
 * GL fill a pixel pack buffer and queues it. takeOldest then maps the buffer at the front of the
 * queue and drops each pixel's fourth byte.
 */
#include "render/Readback.h"

#include "render/GL.h"

#include <cstring>

void readWindowPixels(int width, int height, std::vector<uint8_t>& rgb)
{
    rgb.resize(size_t(width) * size_t(height) * 3);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    // With GL's default alignment of 4, a row of 3 RGB pixels would take 12 bytes instead of 9 and
    // overrun the vector.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

WindowReadback::WindowReadback(int width, int height) : width(width), height(height)
{
    gl.GenBuffers(2, buffers);
    // Four bytes a pixel: the driver's own layout, copied without conversion.
    const GLsizeiptr size = GLsizeiptr(width) * height * 4;
    for (GLuint buffer : buffers) {
        gl.BindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        gl.BufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
    }
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

WindowReadback::~WindowReadback()
{
    gl.DeleteBuffers(2, buffers);
}

bool WindowReadback::start()
{
    if (inFlight.size() >= 2)
        return false;
    const GLuint buffer = buffers[next];
    // Strict alternation with oldest-first removal means next names a free buffer whenever fewer
    // than two are pending.
    next = 1 - next;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    // With a pack buffer bound, the null pointer means byte offset 0 in that buffer.
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    inFlight.push_back(buffer);
    return true;
}

bool WindowReadback::takeOldest(std::vector<uint8_t>& rgb)
{
    if (inFlight.empty())
        return false;
    const GLuint buffer = inFlight.front();
    inFlight.pop_front();
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    const auto* rgba = static_cast<const uint8_t*>(gl.MapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    const size_t pixels = size_t(width) * size_t(height);
    rgb.resize(pixels * 3);
    // A failed map still uses up the queued frame and gives a black image of full size.
    if (rgba)
        for (size_t i = 0; i < pixels; ++i)
            std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    else
        std::memset(rgb.data(), 0, rgb.size());
    if (rgba)
        gl.UnmapBuffer(GL_PIXEL_PACK_BUFFER);
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return rgba != nullptr;
}
