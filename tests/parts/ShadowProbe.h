// What a scene's first shadow does to a frame at the shared window size, measured apart
// from the shadow program: which window pixels the shadow map itself puts behind a
// caster (the G-buffer's points carried into the map by the scene's own shadow matrix),
// and whether the light buffer is darker there than in the same frame without shadows.
#pragma once

#include "pipeline/DeferredScene.h"

#include <cstdint>

struct ShadowProbe {
    int64_t casterTexels = 0;  // shadow-map texels nearer than the cleared depth
    int32_t shadowedPixels = 0; // lit pixels whose whole filter footprint lies behind a caster
                                // (and that some light reaches without the shadow)
    int32_t darkerPixels = 0;   // of those, darker with the shadow than without it
};

// Draws `beat` once as the scene stands (with its one registered shadow), then once more
// with no shadow registered, and compares. The scene keeps its shadow afterwards.
ShadowProbe probeShadow(DeferredScene& scene, float beat);

// The probe at `beat` must find casters in the map, points of the frame behind them, and
// every one of those points darker for the shadow.
void expectTheShadowFalls(DeferredScene& scene, float beat);
