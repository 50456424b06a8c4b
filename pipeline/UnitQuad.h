// The unit quad every full-screen pass draws: four 2-float vertices (1, 1), (0, 1),
// (1, 0), (0, 0) as a triangle strip over [0, 1]^2. The programs map it to the screen
// themselves; which passes share which quad is up to their owners.
#pragma once

#include "render/Buffer.h"
#include "render/Device.h"

// A new static vertex buffer holding the quad (needs the GL context).
Ref<VertexBuffer> makeUnitQuad();
// Binds the quad for the current program and draws its strip.
void drawUnitQuad(Device& device, const Ref<VertexBuffer>& quad);
