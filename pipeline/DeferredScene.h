// DeferredScene: the Part that the lit scenes of the show derive from. A subclass gives
// its look (DeferredLook) when it is made, builds its scene graph (buildScene), registers
// the uniforms it sets once a frame, and may hook in after lighting, after particles and
// after composition; everything else happens here, once per frame:
//
//   geometry  -> "GBuffer": surface colour and specular, eye-space normal and depth
//   (ssao)    -> "DSBuffer": half-size normals and depth
//   shadows   -> "shadowBuffer1/2": depth from up to two shadow-casting lights
//   lights    -> "LBuffer": one point per light through its type's light program, whose
//                geometry stage covers the pixels the light can reach; the G-buffer's
//                depth, attached read-only, drops the surfaces beyond that reach
//   shadows   -> "LBuffer" multiplied by each shadow program's output
//   particles -> point lights as glowing sprites ("SBuffer" when streaks or blur run)
//   effects   -> streaks or blur, ambient occlusion, glow (half size)
//   composite -> the window, through one of eight "blit*" programs
//
// Lights are collected and grouped by type once, at init; their positions, colours and
// intensities are read again every frame. The scene's camera is the node right after its
// root in the top-level chain. Render targets, programs and textures come from the
// registries by name; a missing program simply leaves its pass out.
#pragma once

#include "pipeline/DeferredMath.h"
#include "pipeline/FrameUniforms.h"
#include "pipeline/PostEngines.h"
#include "render/Buffer.h"
#include "render/Device.h"
#include "render/SamplerSet.h"
#include "render/StateSet.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/PassBits.h"
#include "scene/Scene.h"
#include "timeline/Part.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// {{"sampler", "texture"}, ...}: a program's samplers and the registered textures they read.
using SamplerTextures = std::vector<std::pair<std::string, std::string>>;

// A set that binds each registered texture, by name, to the program's sampler of the
// given name, when the program declares it: {{"diffuse", "floor.jpg"}, ...}.
Ref<SamplerSet> samplerSet(const Ref<Program>& forProgram, const SamplerTextures& samplerTextures);

// How a scene's frame looks, fixed when the scene is made: which passes and effects run,
// and the settings of those that have any.
struct DeferredLook {
    bool particles = false; // every point light also drawn as a glowing sprite
    bool ssao = false, dof = false, streaks = false, blur = false, glow = false;
    std::array<float, 4> glowColour{0.25f, 0.25f, 0.25f, 4.0f}; // GlowEngine::color
    float occlusionRadius = 16;                                  // SSAOEngine's, target pixels
    float bleedRadius = 16;                                      // its colour bleeding's
    std::array<float, 4> depthOfField{1, 1, 0, -1};              // "DOFParams"

    // The index of the "blit*" program that composes this look (compositeIndexFor).
    int32_t composite() const;
};

// One shadow-casting light: what draws its map and what applies it.
struct ShadowRecord {
    enum Kind : int32_t { Orthographic = 0, Perspective = 1 };

    Ref<Program> program;     // the scene's shadow application program
    Ref<SamplerSet> samplers; // its textures, bound by the scene
    Ref<Framebuffer> framebuffer;
    Ref<Light> light;
    Matrix4 lightProjection;
    Matrix4 lightView;
    Matrix4 shadowMatrix; // camera eye space to shadow-map texture space
    int32_t kind = Orthographic;
    float aspect = 1;      // framebuffer width / height at registration
    float fieldOfView = 0; // degrees, vertical, perspective shadows only
};

class DeferredScene : public Part {
public:
    static constexpr int32_t particleProgram = lightTypeCount; // index 8 of the light programs
    static constexpr int32_t maxShadows = passBits::shadowLightBits;

    explicit DeferredScene(const DeferredLook& look = {});
    ~DeferredScene() override;

    // Finds the targets, programs and textures, builds the engines and the scene, and
    // collects the lights. False only when buildScene gives no scene.
    bool init() override;
    // Drops everything init took.
    void release() override;
    // The beat becomes the scene's time; every node's controllers run.
    void update(float beat) override;
    // The frame uniforms, then the frame. Nothing is drawn when the scene has no camera
    // right after its root.
    void render(RenderContext& context, float beat) override;

    virtual void afterLighting(RenderContext& context, const Matrix4& view, float beat);
    virtual void afterParticles(RenderContext& context, const Matrix4& view, float beat);
    virtual void afterCompose(RenderContext& context, const Matrix4& view, float beat);
    virtual Ref<Scene> buildScene() = 0;

    // Registers a shadow for a directional light (orthographic) or a spot light
    // (perspective, `fieldOfView` degrees); other lights and a third registration are
    // ignored.
    void addShadowLight(const Ref<Light>& light, const Ref<Framebuffer>& framebuffer, const Ref<Program>& program,
                        const Ref<SamplerSet>& samplers, float fieldOfView);
    // Every light node of the scene, in walk order, then sorted by type with its table.
    void collectLights();
    // One light vertex per light for this view; projective lights recompute their
    // projector from it.
    void writeLightVertices(const Matrix4& view);
    // The camera right after the root, or none.
    Ref<Camera> camera() const;
    // What every screen-space program of the frame reads, where the current program `p`
    // declares it: "viewport" (the texel of the target drawn to), "projCoeffs", and the
    // sprite axes "XAxis" = (1, 0, 0) and "YAxis" = (0, 1, 0).
    void setScreenUniforms(const Program& p) const;

    Ref<Framebuffer> gbuffer;         // "GBuffer"
    Ref<Framebuffer> lightBuffer;     // "LBuffer"
    Ref<Framebuffer> effectsBuffer; // "SBuffer", half size: the occlusion, or the particles for streaks or blur
    Ref<StateSet> stateSet;
    Ref<Scene> scene;
    FrameUniforms frameUniforms; // registered by buildScene, applied as each frame starts
    std::vector<Ref<Light>> lights; // sorted by type
    Ref<VertexBuffer> lightVertices;
    Ref<Program> lightPrograms[lightTypeCount + 1];
    Ref<SamplerSet> lightSamplers[lightTypeCount + 1];
    LightStartTable lightStart{};
    Ref<Program> compositePrograms[8];
    Ref<SamplerSet> compositeSamplers[8];
    Ref<Texture2D> lightAccumulation;
    Ref<SamplerSet> downSampleSamplers;
    Ref<DownSampleEngine> downSampleEngine;
    Ref<SamplerSet> ssaoSamplers;
    Ref<SSAOEngine> ssaoEngine;
    PassSamplers streakSamplers;
    Ref<LightStreaksEngine> streaksEngine;
    PassSamplers blurSamplers;
    Ref<BlurEngine> blurEngine;
    PassSamplers glowSamplers;
    Ref<GlowEngine> glowEngine;
    int32_t shadowCount = 0;
    ShadowRecord shadows[maxShadows];
    const DeferredLook look;
    const int32_t compositeIndex; // look.composite()
    float viewportTexel[2] = {0, 0};
    std::array<float, 5> projCoeffs{};

private:
    void geometryPass(Device& device, const Camera& camera);
    void renderShadowMaps(Device& device, const Camera& camera);
    void lightPass(Device& device, const Matrix4& view);
    void applyShadows(Device& device);
    void particlePass(Device& device, const Camera& camera);
    void postEffects(RenderContext& context);
    void compose(Device& device, const Camera& camera);
    void useTarget(Device& device, const Ref<Framebuffer>& target);
    void drawQuad(Device& device) const;
};
