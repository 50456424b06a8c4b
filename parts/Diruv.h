// Diruv: the fifth scene, a domed hall [368, 400). Camera, lights, the moving iron parts
// and the six tube paths come from "data/scenes/diruv.lws"; the geometry is the bins of
// "diruvA-1.rmsh". Six glowing tubes (DiruvWormModel) grow along their paths with a warm
// light at each head, the cracked floor fades in over the first eight beats, and a
// cube-mapped sky surrounds it all. Ambient occlusion and glow; no particles, no shadows.
// Drawing is DeferredScene's; this class builds the graph and sets the frame's values.
#pragma once

#include "pipeline/DeferredScene.h"

// The "alpha" of the floor's cracks at a beat: 1 at beat 368, falling by 1/8 per beat to
// -0.2 from beat 377.6 on.
float diruvCrackAlpha(float beat);

class Diruv : public DeferredScene {
public:
    // Ambient occlusion and glow on, particles off.
    Diruv();

    // Fails (with the file named on stderr) when the scene file cannot be read, lacks an
    // item the scene picks, or a mesh, bin or program is missing.
    Ref<Scene> buildScene() override;
    // Glow colour, occlusion radius and the cracks' alpha, then the deferred frame.
    void render(RenderContext& context, float beat) override;
};
