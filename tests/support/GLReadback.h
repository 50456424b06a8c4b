// What the GL tests read back from the driver: pixels of the window or of a framebuffer's
// colour attachment, a buffer's contents, a program's uniform values. Reads only; the
// bindings they borrow are put back to the defaults.
#pragma once

#include "render/Buffer.h"
#include "render/Framebuffer.h"
#include "render/Program.h"

#include <cstdint>
#include <vector>

// The RGBA pixels of the w x h area at the origin, bottom row first: of the window, or of
// colour attachment `slot` of `framebuffer`.
std::vector<uint8_t> windowPixels(int32_t width, int32_t height);
std::vector<uint8_t> attachmentPixels(const Framebuffer& framebuffer, int32_t slot, int32_t width, int32_t height);
std::vector<float> attachmentFloats(const Framebuffer& framebuffer, int32_t slot, int32_t width, int32_t height);

// The whole contents of a buffer, as raw bytes or as floats.
std::vector<uint8_t> bufferBytes(const BufferObject& buffer);
std::vector<float> bufferFloats(const BufferObject& buffer);

// The first `count` floats of the program's uniform `name`.
std::vector<float> uniformFloats(const Program& program, const char* name, size_t count);
