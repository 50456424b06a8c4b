// Framebuffer: up to seven texture attachments turned into a GL framebuffer object once,
// with its completeness checked, plus the size the device sets the viewport to when it
// binds it. Binding for drawing belongs to the device; the textures to their owners.
#pragma once

#include "render/Enums.h"
#include "render/Texture.h"
#include "scene/Object.h"

#include <cstdint>

struct FramebufferAttachment {
    AttachmentPoint point = AttachmentPoint::Color0;
    Ref<Texture> texture; // none when the slot is unused
    int32_t level = 0;    // mip level
    int32_t layer = 0;    // layer of a 3D texture, face index 0-5 of a cube map
};

class Framebuffer : public Object {
public:
    static constexpr int32_t maxDrawBuffers = 4;

    Framebuffer(); // slot i starts with attachment point i
    ~Framebuffer() override;

    // Puts the texture into a slot (0-6) at level 0, layer 0; other slots are ignored.
    void attach(int32_t slot, const Ref<Texture>& texture);
    // Creates the GL object from the attachments and lists the colour points as draw
    // buffers. An incomplete result is deleted again (name 0) and reported by false; the
    // attachments stay.
    bool build();
    // Deletes the GL object, clears the draw-buffer list and empties every slot.
    void release();

    FramebufferAttachment attachments[attachmentSlotCount];
    uint32_t name = 0;
    int32_t width = 0; // viewport size when bound; set by the owner
    int32_t height = 0;
    uint32_t drawBuffers[maxDrawBuffers] = {};
    int32_t drawBufferCount = 0;

private:
    void deleteObject();
};
