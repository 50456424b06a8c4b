// Diruv: the domed hall over diruvRange, built from "data/scenes/diruv.lws" and the bins of
// "diruvA-1.rmsh": six growing tubes with warm head lights, a floor that cracks together,
// a cube-mapped sky. It builds the graph and sets the frame's values; drawing is DeferredScene's.
#pragma once

#include "pipeline/DeferredScene.h"

// The "alpha" of the floor's cracks at a beat: 1 at the scene's first beat (368), falling
// by 1/8 per beat to -0.2 from beat 377.6 on.
float diruvCrackAlpha(float beat);

class Diruv : public DeferredScene {
public:
    // Ambient occlusion (radius 12) and a strong glow, no particles.
    Diruv();

    // Fails (with what is missing named on stderr) when the scene file cannot be read or
    // lacks an item the scene picks, or a program, mesh, bin, texture or sampler is missing.
    // The cracks' alpha is set once a frame.
    Ref<Scene> buildScene() override;
};
