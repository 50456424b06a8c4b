/*
 * Copies pixels, buffer contents and uniform values out of GL into vectors the tests can compare.
 * Both attachment reads go through one template that binds the framebuffer, selects the slot,
 * reads, and then returns to the window's back buffer. The window read binds nothing itself, so it
 * depends on that return. Reading a buffer as floats reuses the byte read.
 */
#include "tests/support/GLReadback.h"

#include "render/GL.h"

#include <cstring>

namespace {

template <class T>
std::vector<T> readPixels(GLenum type, int32_t width, int32_t height)
{
    // Four components per pixel make every row a multiple of 4 bytes, so GL's default pack
    // alignment adds no padding and this size is exact.
    std::vector<T> rgba(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, type, rgba.data());
    return rgba;
}

template <class T>
std::vector<T> readAttachment(const Framebuffer& framebuffer, int32_t slot, GLenum type, int32_t width, int32_t height)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.name);
    glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + slot));
    std::vector<T> rgba = readPixels<T>(type, width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The read buffer belongs to the bound framebuffer, so this has to follow the rebind to set
    // the window's.
    glReadBuffer(GL_BACK);
    return rgba;
}

} // namespace

std::vector<uint8_t> windowPixels(int32_t width, int32_t height)
{
    return readPixels<uint8_t>(GL_UNSIGNED_BYTE, width, height);
}

std::vector<uint8_t> attachmentPixels(const Framebuffer& framebuffer, int32_t slot, int32_t width, int32_t height)
{
    return readAttachment<uint8_t>(framebuffer, slot, GL_UNSIGNED_BYTE, width, height);
}

std::vector<float> attachmentFloats(const Framebuffer& framebuffer, int32_t slot, int32_t width, int32_t height)
{
    return readAttachment<float>(framebuffer, slot, GL_FLOAT, width, height);
}

std::vector<uint8_t> bufferBytes(const BufferObject& buffer)
{
    // Read through the copy-read target so no vertex array's element binding changes.
    glBindBuffer(GL_COPY_READ_BUFFER, buffer.name);
    GLint size = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, data.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return data;
}

std::vector<float> bufferFloats(const BufferObject& buffer)
{
    std::vector<uint8_t> bytes = bufferBytes(buffer);
    // Integer division drops a trailing partial float: 10 bytes give 2 floats, and the copy below
    // takes 8 bytes.
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

std::vector<float> uniformFloats(const Program& program, const char* name, size_t count)
{
    // glGetUniformfv is told no size, so count has to cover the whole uniform, for example 16 for
    // a mat4.
    std::vector<float> values(count);
    glGetUniformfv(program.glName, glGetUniformLocation(program.glName, name), values.data());
    return values;
}
