// Rudu: the river over ruduRange, built from "data/scenes/rudu.lws" and the bins of
// "ruduA-1.rmsh": the river bed and iron parts, six pieces that burst into particle
// clouds just before they vanish, twelve poles carrying wires that hang on springs, ten
// tubes (four with travelling lights), sixteen painted plates spinning on the water, the
// water with flow and foam, the spray and, from ironStartBeat, a stream of iron bouncing
// off the boulder. It builds the graph, runs the bursts and sets the frame's values;
// drawing is DeferredScene's. Its own pieces are in parts/RuduEffects.h.
#pragma once

#include "parts/CloudSlots.h"
#include "pipeline/DeferredScene.h"
#include "render/Program.h"
#include "render/SamplerSet.h"
#include "scene/Camera.h"

#include <array>

// The beat at which wire k (hanging from pole k to pole k + 1) stops showing, given the
// last key time of the y channel the wire reads (that of the item four after its far pole).
float ruduWireStopBeat(int k, float lastKeyOfStopItem);
// The drift of the burst of the pole at x (its position at time 0): x plus one draw of
// randomSigned, and a second draw less 7.5, from the state 0xDEADBEEF.
std::array<float, 2> ruduPoleBurstDrift(float poleX);

class Rudu : public DeferredScene {
public:
    // Ambient occlusion and glow on, particles off.
    Rudu();

    // Fails (with what is missing named on stderr) when the scene file cannot be read or
    // lacks an item or a key the scene picks, when a cloud cannot be made, or when a
    // program, mesh, bin, texture or sampler is missing.
    Ref<Scene> buildScene() override;
    // The controllers and springs, then the capture camera.
    void update(float beat) override;
    // The bursts due (captures and steps), then the deferred frame.
    void render(RenderContext& context, float beat) override;
    // The running bursts added to the light through "pcloud_draw_2".
    void afterLighting(RenderContext& context, const Matrix4& view, float beat) override;

    // The bursts of the six pieces and the pole, in the order they were added.
    const CloudSchedule& clouds() const { return bursts->schedule; }

    Ref<Camera> captureCamera; // frames the captures; not in the tree
    Ref<CloudBursts> bursts;
    Ref<Program> cloudDrawProgram;
    Ref<SamplerSet> cloudSamplers;
    int32_t targetWidth = 0, targetHeight = 0; // of "GBuffer"
};
