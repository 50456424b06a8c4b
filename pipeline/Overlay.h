// Overlay: the last Part of the show, active over its whole range and drawn after the
// scene of the moment. It multiplies the finished picture by the image "overlay_1.png"
// scaled by the fade factor (OverlayFade.h), which gives the fades to and from black
// around the scene changes. Its range is also what keeps the show running to the end.
#pragma once

#include "render/Buffer.h"
#include "render/Program.h"
#include "render/SamplerSet.h"
#include "timeline/Part.h"

class Overlay : public Part {
public:
    ~Overlay() override;

    // Finds "texture_blit" and "overlay_1.png" and makes the quad; always true.
    bool init() override;
    void release() override;
    void update(float beat) override;
    void render(RenderContext& context, float beat) override;

    Ref<VertexBuffer> quad;
    Ref<Program> program;
    Ref<SamplerSet> samplers;
};
