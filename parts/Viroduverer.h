// Viroduverer: the harvest over viroduvererRange, built from "data/scenes/viroduverer.lws"
// and the bins of "viroduvererA-1.rmsh", "harvesterA-1.rmsh" and "minnesteinA-1.rmsh": a
// harvester drives a road past street lamps, signs and memorial stones, throwing out
// smoke, debris and dark exhaust (particles over the composed picture) and later leaves;
// exhaust pipes slide out of its cab, snakes wind past, fiddle players sink into a field,
// grass bows away from it, and three times it bursts into a particle cloud. Depth of
// field, light streaks and ambient occlusion. It builds the graph, sets the frame's
// values, steps the particles and runs the clouds; the deferred frame is DeferredScene's.
// Its own pieces are in parts/ViroduvererEffects.h.
#pragma once

#include "effects/ParticleSystem.h"
#include "parts/CloudSlots.h"
#include "parts/ViroduvererEffects.h"
#include "pipeline/DeferredScene.h"

class Viroduverer : public DeferredScene {
public:
    // Particles, ambient occlusion, depth of field and light streaks on; the harvester's
    // three envelopes made.
    Viroduverer();

    // Fails (with what is missing named on stderr) when the scene file cannot be read,
    // lacks an item the scene picks or has a road or harvester part whose parent lies
    // outside its group, a snake path has no z keys, a cloud cannot be made, or a
    // program, mesh, bin, texture, framebuffer or sampler is missing.
    Ref<Scene> buildScene() override;
    // Drops what buildScene took, then what DeferredScene took.
    void release() override;
    // The controllers, then the particles drawn over the picture (stepParticles) and the
    // capture camera: the whole simulation of a frame, ahead of its drawing.
    void update(float beat) override;
    // The clouds, then the deferred frame, which sets the harvester's and the fiddlers'
    // uniforms.
    void render(RenderContext& context, float beat) override;
    // The particles drawn over the picture, each stepped only after its beat: debris
    // after 267.5, smoke and dark smoke after 270.5.
    void stepParticles(float beat);
    // The clouds over the lit picture.
    void afterLighting(RenderContext& context, const Matrix4& view, float beat) override;
    // Smoke and dark smoke brightening, debris darkening the composed picture, each only
    // once it has stepped.
    void afterCompose(RenderContext& context, const Matrix4& view, float beat) override;

    // The harvester program's "grid_params" at a beat: (n, 1 / n, layer), n the rounded
    // grid count.
    Vec3 gridParams(float beat) const;
    // The fiddlers' "time" (the beat, held at 293) and "MorphFactor" (0.15, growing by
    // 1/7 a beat from 293).
    static float fiddlerTime(float beat);
    static float fiddlerMorph(float beat);

    Ref<ParticleSystem> smokeSystem;
    Ref<ParticleSystem> debrisSystem;
    Ref<ParticleSystem> darkSmokeSystem;
    Ref<Program> forwardProgram;
    Ref<SamplerSet> particleSamplers; // the smoke's, the dark smoke's and the debris's
    Ref<Envelope> alphaEnvelope, gridCountEnvelope, gridLayerEnvelope;
    Ref<HarvesterLeafParticles> leafSystem;
    Ref<Camera> captureCamera;
    Ref<CloudBursts> clouds; // three slots, events 0-2 at beats 278.5, 313.25 and 365.5
    Ref<Program> cloudDrawProgram;
    Ref<SamplerSet> cloudSamplers;
    Ref<Program> harvesterProgram;
    Ref<Program> fiddlerProgram;
    Ref<Node> harvesterBody;
    int32_t targetWidth = 0, targetHeight = 0; // of "GBuffer"
};
