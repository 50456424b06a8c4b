#include "render/Readback.h"

#include "render/GL.h"

void readWindowPixels(int width, int height, std::vector<uint8_t>& rgb)
{
    rgb.resize(size_t(width) * size_t(height) * 3);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}
