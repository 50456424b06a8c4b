// Rirazo: the painted river over rirazoRange, built from "data/scenes/rirazo.lws" and the
// bins of "rirazoA-1.rmsh": a river whose rosemaling painting flows on (a feedback
// distortion into "TempBuffer" that the river reads), turning iron wheels, the figure,
// swaying grass, a tetrahedron that breaks apart, ten horn-like tubes, and from beat 224
// particles rising from the outline of the painted rose in the painting's colours. It
// builds the graph, runs the flow and steps the rose; the deferred frame is DeferredScene's.
#pragma once

#include "effects/ImageComponentFinder.h"
#include "effects/ParticleSystem.h"
#include "pipeline/DeferredScene.h"
#include "pipeline/PostEngines.h"

// The "time" uniforms of the frame at a beat.
float rirazoFlowTime(float beat);        // the distortion's and the river's
float rirazoTetrahedronTime(float beat); // 0 or less until the tetrahedron breaks

class Rirazo : public DeferredScene {
public:
    // Ambient occlusion and glow on, particles off.
    Rirazo();

    // The rose's outline from the height picture (a picture without a shape fails), then
    // the graph. Fails, with what is missing named on stderr, when the picture, the scene
    // file (or an item the scene picks), a program, mesh, bin, texture, framebuffer or
    // sampler is missing.
    Ref<Scene> buildScene() override;
    // The controllers, then from beat 224 the rose's step.
    void update(float beat) override;
    // The painting flows one step and is kept for the next; then the deferred frame, which
    // sets the programs' times.
    void render(RenderContext& context, float beat) override;
    // From beat 224, the rose's particles added onto the lit picture.
    void afterParticles(RenderContext& context, const Matrix4& view, float beat) override;

    Ref<DistortEngine> distortEngine;
    Ref<SamplerSet> distortSamplers; // the flow map, last frame's result and the painting
    // The same with the painting in place of last frame's result: the first frame of the
    // scene starts from the painting rather than from whatever the texture held.
    Ref<SamplerSet> firstFlowSamplers;
    bool feedbackStarted = false;
    Ref<Texture2D> feedback; // "copy_buffer"
    ImageComponentFinder::Contour roseOutline; // pixels of the height picture
    Ref<ParticleSystem> roseParticles;
    Ref<Program> roseProgram;
    Ref<SamplerSet> roseSamplers;

private:
    void flowPainting(RenderContext& context, float beat);
};
