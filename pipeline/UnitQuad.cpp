/*
 * Uploads the four corners once as a static buffer and draws them as a strip of two triangles; the
 * stride of 8 bytes is two 4-byte floats.
 */
#include "pipeline/UnitQuad.h"

#include "render/GL.h"

Ref<VertexBuffer> makeUnitQuad()
{
    static const float corners[8] = {1, 1, 0, 1, 1, 0, 0, 0};
    Ref<VertexBuffer> quad(new VertexBuffer);
    quad->stride = 8;
    quad->addAttribute(0, VertexSemantic::Position, 2);
    quad->create();
    quad->bind();
    quad->setData(BufferUsage::StaticDraw, sizeof corners, corners);
    quad->unbind();
    return quad;
}

void drawUnitQuad(Device& device, const Ref<VertexBuffer>& quad)
{
    device.bindVertexBuffer(quad);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
