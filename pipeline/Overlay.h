// Overlay: the last Part of the show, active over its whole range, drawn after the scene
// of the moment to fade the picture to and from black around scene changes.
// Its range is what keeps the show running until the last beat.
#pragma once

#include "timeline/Part.h"

class Overlay : public Part {
public:
    bool init() override;
    void release() override;
    void update(float beat) override;
    // Draws nothing yet: the fade needs the render device and the "texture_blit" program.
    void render(RenderContext& context, float beat) override;
};
