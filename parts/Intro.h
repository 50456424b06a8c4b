// Intro: the paper river that opens the show over introRange, built from
// "data/scenes/intro.lws" and the bins of "patternsA-1.rmsh": cut pattern and word pieces
// spinning into place, the river and its branches as paper ribbons, 256 ornaments popping
// up along the river, a water film that mirrors the scene, and each word dissolving into a
// drifting particle cloud at its beat. It draws its own graph in two passes (no deferred
// renderer): the mirrored scene into "SecondaryBuffer", then the scene with the water
// sampling that picture into the window. The moving parts are in parts/IntroPieces.h.
#pragma once

#include "parts/CloudSlots.h"
#include "pipeline/FrameUniforms.h"
#include "render/State.h"
#include "render/Texture.h"
#include "scene/Camera.h"
#include "scene/PassBits.h"
#include "scene/Scene.h"
#include "timeline/Part.h"

#include <cstdint>
#include <vector>

class SceneBuild;

// The passes a node takes part in: the mirror draws everything but the water.
namespace IntroPass {
constexpr int32_t Mirrored = passBits::introMirrored;
constexpr int32_t Water = passBits::introWater;
} // namespace IntroPass

// The view mirrored in the plane y = 0: the view matrix with its second column negated.
Matrix4 mirroredView(const Matrix4& view);
// Sorts the word pieces' dissolves by beat (stably), then gives events 1, 4, 6 and 8 the
// drift (0.5, -0.5) and event 9 (-0.5, -0.5); the others keep theirs.
void orderIntroDissolves(std::vector<CloudEvent>& events);

class Intro : public Part {
public:
    ~Intro() override { release(); }

    // Fails (with what is missing named on stderr) when a cloud cannot be made, or the
    // scene file, a program, the mesh, a bin, a texture or a framebuffer is missing.
    bool init() override;
    void release() override;
    void update(float beat) override;
    // The ribbons' and the water's time; fires the dissolves due, runs the clouds, then
    // draws the mirror and the picture.
    void render(RenderContext& context, float beat) override;

    // The dissolves of the word pieces in beat order, drifting (0.5, 0.5) but for events
    // 1, 4, 6 and 8, which drift (0.5, -0.5), and event 9, (-0.5, -0.5).
    const CloudSchedule& clouds() const { return bursts->schedule; }

    Ref<Framebuffer> mirrorTarget; // "SecondaryBuffer": the mirrored scene, which the water reads
    Ref<StateSet> stateSet;
    Ref<Scene> scene;
    Ref<Camera> renderCamera;
    Ref<Camera> captureCamera; // its projection frames the captures; not in the tree
    int32_t width = 0, height = 0; // of "SecondaryBuffer"

private:
    Ref<Scene> buildScene(SceneBuild& build);
    void drawPass(Device& device, const Matrix4& view, int32_t passMask, const float (&colour)[4]);

    Ref<CloudBursts> bursts;
    Ref<BlendStateNode> root;
    Ref<Texture2D> mirror; // the colour of "SecondaryBuffer", read by the water
    Ref<Program> water;
    Ref<Program> cloudDraw;
    FrameUniforms frameUniforms; // the ribbons' growth and the water's flow
};
