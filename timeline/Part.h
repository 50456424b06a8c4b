// Part: one timed section of the show (a scene, or an overlay drawn over scenes).
// A Part builds its resources in init and follows the beat in update and render; when it
// is active is the Timeline's business, not the Part's.
#pragma once

#include "scene/Object.h"

class Device;

// Parts reach the render device through the application's holder and never replace it.
using RenderContext = Ref<Device>;

class Part : public Object {
public:
    // Builds or loads everything the Part needs, with the GL context current.
    virtual bool init() = 0;
    // Frees the Part's resources; the Part calls it from its destructor, and the Timeline
    // when a rebuilt Part replaces it. Calling it twice does no harm.
    virtual void release() = 0;
    virtual void update(float beat) = 0;
    virtual void render(RenderContext& context, float beat) = 0;
};
