// Davov: the closing scene over davovRange, built from "data/scenes/davov.lws" and the
// bins of "davovA-1.rmsh": ruins, gargoyles and walls in the snow, five tubes with spirals
// and particle streams, floor quads flipping up in waves, rain from beat 500 and the
// credits, which scroll down "TempBuffer" and show through the drops. It builds the graph,
// steps its particles and draws the credits; the deferred frame is DeferredScene's.
#pragma once

#include "effects/ParticleSystem.h"
#include "pipeline/DeferredScene.h"
#include "pipeline/Font.h"

#include <string>
#include <vector>

// One line of the closing credits: it enters at the top of the credits texture at its
// start beat and moves down 8 pixels a beat.
struct CreditLine {
    float x = 0;  // pixels, centred on the texture
    float y0 = 0; // pixels
    float startBeat = 0;
    std::string text;

    // Where the line's baseline is at a beat.
    float yAt(float beat) const { return (beat - startBeat) * 8 + y0; }
    // Whether it is drawn at a beat into a texture `height` pixels high.
    bool shownAt(float beat, float height) const { return startBeat <= beat && yAt(beat) < height; }
};

// The twelve texts of the credits, in order; line k enters at beat 505 + 4k.
extern const char* const davovCreditTexts[12];
// The credit lines for a texture `width` pixels wide, centred by the font's advances.
std::vector<CreditLine> davovCreditLines(const Font& font, int32_t width);

class Davov : public DeferredScene {
public:
    // Particles, ambient occlusion (radius 12) and glow.
    Davov();

    // Fails (with what is missing named on stderr) when the font, the scene file (or an
    // item the scene picks), a program, mesh, bin, texture, framebuffer or sampler is
    // missing.
    Ref<Scene> buildScene() override;
    // The controllers, then the particle streams (and from beat 500 the rain) step.
    void update(float beat) override;
    // The credits into "TempBuffer", then the deferred frame.
    void render(RenderContext& context, float beat) override;
    // The streams through "forward_particle", from beat 500 the rain through
    // "rain_particle", which shows the credits through the drops.
    void afterParticles(RenderContext& context, const Matrix4& view, float beat) override;
    // The credits pass: the lines on screen at the beat into "TempBuffer" (cleared to
    // transparent black), then back to the window. The post-processing engines reuse the
    // texture later in the frame.
    void drawCredits(RenderContext& context, float beat);

    Ref<ParticleSystem> spiralParticles[5];
    Ref<SamplerSet> particleSamplers;
    Ref<Program> particleProgram;
    Ref<ParticleSystem> rain;
    Ref<SamplerSet> rainSamplers;
    Ref<Program> rainProgram;
    std::vector<CreditLine> creditLines;
    Ref<Font> font;
    Ref<Framebuffer> textTarget;
    int32_t windowWidth = 0, windowHeight = 0;
};
