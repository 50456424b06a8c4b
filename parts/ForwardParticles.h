// ForwardParticles: one pass of particles drawn straight over a deferred scene's lit or
// composed picture (from its afterLighting, afterParticles or afterCompose hook). It
// makes the particle program current with what every such program reads, then draws
// with the blend and textures each batch names. What to draw, and when, is the scene's.
//
// Set on the program, where it declares them: "viewport", "projCoeffs", "XAxis",
// "YAxis" (DeferredScene::setScreenUniforms); "ModelViewMatrix" = view and
// "ModelViewProjectionMatrix" = projection x view, the particles being in world space.
//
// Usage, inside a hook:
//     ForwardParticles pass(context, *this, view, beat, forwardProgram);
//     pass.draw(ParticleBlend::Screen, smokeSamplers, {smoke.get(), darkSmoke.get()});
//     pass.draw(ParticleBlend::Darken, debrisSamplers, {debris.get()});
//     // leaving the scope switches blending (and program point size) off again
#pragma once

#include "effects/ParticleSystem.h"
#include "pipeline/DeferredScene.h"

#include <initializer_list>

// The blend states particles are drawn with; all add on draw buffer 0 only, alpha
// following the colour factors:
//   Add       One, One               light that only brightens
//   AlphaAdd  SrcAlpha, One          light weighted by the sprite's alpha
//   Screen    One, OneMinusSrcColor  brightens without burning out
//   Darken    Zero, OneMinusSrcColor darkens by the sprite's colour
enum class ParticleBlend { Add, AlphaAdd, Screen, Darken };

BlendState particleBlendState(ParticleBlend blend);

class ForwardParticles {
public:
    // Makes `program` current (with program point size on, for point-sprite programs)
    // and sets its uniforms from `scene`, `view` and the projection in the device.
    ForwardParticles(RenderContext& context, const DeferredScene& scene, const Matrix4& view, float beat,
                     const Ref<Program>& program, bool programPointSize = false);
    ~ForwardParticles();
    ForwardParticles(const ForwardParticles&) = delete;
    ForwardParticles& operator=(const ForwardParticles&) = delete;

    // Applies the blend and binds the textures for the draws that follow.
    void bind(ParticleBlend blend, const Ref<SamplerSet>& samplers);
    // What follows is drawn at this world placement (the model-view pair becomes
    // view x world).
    void setModel(const Matrix4& world);
    // bind, then the points of each enabled system, in order.
    void draw(ParticleBlend blend, const Ref<SamplerSet>& samplers, std::initializer_list<ParticleSystem*> systems);

private:
    RenderContext& context;
    Ref<Program> program;
    Matrix4 view;
    float beat;
    bool programPointSize;
};
