/*
 * Turns up to seven texture slots into one GL framebuffer object. attach only records a texture in
 * a slot; build then creates the object, attaches each filled slot by the texture's target and
 * collects the colour points for drawing. An incomplete result is deleted before build returns,
 * while the slots keep their textures for another try. release drops both the object and the
 * textures, and the destructor goes through it when an object exists.
 */
#include "render/Framebuffer.h"

#include "render/GL.h"
#include "render/GLTables.h"

Framebuffer::Framebuffer()
{
    for (int32_t slot = 0; slot < attachmentSlotCount; ++slot)
        attachments[slot].point = AttachmentPoint(slot);
}

Framebuffer::~Framebuffer()
{
    if (name)
        release();
}

void Framebuffer::attach(int32_t slot, const Ref<Texture>& texture)
{
    if (slot < 0 || slot >= attachmentSlotCount)
        return;
    FramebufferAttachment& a = attachments[slot];
    a.texture = texture;
    a.level = 0;
    a.layer = 0;
}

bool Framebuffer::build()
{
    gl.GenFramebuffers(1, &name);
    gl.BindFramebuffer(GL_FRAMEBUFFER, name);
    drawBufferCount = 0;
    for (const FramebufferAttachment& a : attachments) {
        if (!a.texture)
            continue;
        const GLenum point = toGL(a.point);
        const GLuint object = a.texture->name;
        switch (a.texture->target) {
        case TextureTarget::Texture1D:
            gl.FramebufferTexture1D(GL_DRAW_FRAMEBUFFER, point, GL_TEXTURE_1D, object, a.level);
            break;
        case TextureTarget::Texture2D:
            gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, point, GL_TEXTURE_2D, object, a.level);
            break;
        case TextureTarget::Texture3D:
            gl.FramebufferTexture3D(GL_DRAW_FRAMEBUFFER, point, GL_TEXTURE_3D, object, a.level, a.layer);
            break;
        case TextureTarget::CubeMap:
            // The continue ends the whole pass of the loop, so a slot with a bad face is not
            // listed as a draw buffer either.
            if (a.layer < 0 || a.layer > 5)
                continue; // no such face: the attachment stays out and completeness decides
            gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, point, gltables::cubeFace[a.layer], object, a.level);
            break;
        case TextureTarget::Renderbuffer:
            gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, point, GL_RENDERBUFFER, object);
            break;
        case TextureTarget::TextureBuffer:
            break; // cannot be rendered into; build reports the framebuffer as it then stands
        }
        // Four draw buffers at most: a fifth colour attachment cannot be drawn to anyway.
        if (a.point <= AttachmentPoint::Color3 && drawBufferCount < maxDrawBuffers)
            drawBuffers[drawBufferCount++] = point;
    }
    // A new framebuffer object draws to and reads from colour attachment 0. Some GL versions call
    // it incomplete when that attachment is missing, so both are switched off before the status
    // check.
    if (drawBufferCount == 0) {
        gl.DrawBuffer(GL_NONE); // depth-only target
        gl.ReadBuffer(GL_NONE);
    }
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves the default framebuffer bound, whatever was bound before build.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    deleteObject();
    return false;
}

void Framebuffer::release()
{
    deleteObject();
    for (FramebufferAttachment& a : attachments)
        a.texture.reset();
}

void Framebuffer::deleteObject()
{
    // GL ignores the name 0 here, so release can also run when nothing was built.
    gl.DeleteFramebuffers(1, &name);
    name = 0;
    drawBufferCount = 0;
}
