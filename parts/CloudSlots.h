// Cloud slots: how a scene dissolves objects into GPU particle clouds at scheduled beats.
// CloudSchedule is the protocol without GL (which event fires, which slot it takes, when a
// burst starts and ends, rewinds); CloudBursts owns the slots' clouds and nodes and does
// the GPU half (capture, steps, the draw after lighting). How a cloud captures, moves and
// draws is ParticleCloud's.
//
// A frame of the protocol, in this order:
//   1. delta = |beat - previous beat| (not clamped);
//   2. a beat before the first event's time rewinds: no event fired yet, every slot cleared;
//   3. at most one event fires: slot (event index mod slot count) is start-requested and
//      its node takes the source's place;
//   4. each slot in order: a start-requested one starts running for the burst length and
//      captures its source; a running one steps, and stops (node off) once the beat has
//      passed its end.
//
// Usage (as Rudu uses it; see CloudRules and CloudCapture for the other scenes):
//     CloudCapture capture;                       // at build
//     capture.program = object_to_fbo_2; capture.samplers = ...; capture.camera = captureCamera;
//     CloudRules rules; rules.slotCount = 6; rules.burstLength = 16;
//     clouds = new CloudBursts(rules, capture, pcloud_update_2);
//     if (!clouds->init()) fail the build;
//     clouds->schedule.events.push_back({piece, {0, 0}, lastKey - 0.1f, number});
//   every frame, before the deferred frame:
//     clouds->render(context, beat, *scene, stateSet, width, height);
//   after lighting:
//     clouds->drawAfterLighting(context, *this, view, beat, cloudDrawProgram, cloudSamplers);
// A scene that draws the nodes in its own tree (the Intro) hangs schedule.slots[i].node
// there instead of calling drawAfterLighting.
#pragma once

#include "effects/ParticleCloud.h"
#include "pipeline/DeferredScene.h"
#include "render/StateSet.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "timeline/Part.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// A scheduled burst: `source` dissolves at beat `time`, drifting along `vector`; `number`
// (0-31) picks the pass-mask bit its capture draws through.
struct CloudEvent {
    Ref<Node> source;
    float vector[2] = {0, 0};
    float time = 0;
    int32_t number = 0;
};

// One burst that can run at a time: the cloud, the node that draws it, and where the
// burst stands.
struct CloudSlot {
    Ref<ParticleCloud> cloud;
    Ref<ParticleCloudNode> node; // disabled while idle
    Ref<Node> source;
    // Direction x and y; z carries the mask's bit pattern (not its value) where the
    // scene's update program receives it, else 0.
    Vec3 vector;
    int32_t mask = 0; // the source's pass mask while it is captured
    bool startRequested = false;
    bool running = false;
    float endBeat = 0;
};

// What differs between the scenes that burst objects into clouds; each scene sets the
// slot count and burst length it needs. Viroduverer has bit offset 1 (its events 0-2 draw
// through masks 2, 4 and 8, clear of its sun's shadow bit); the Intro has a 0
// in the step's direction z and unit-scale nodes.
struct CloudRules {
    int32_t slotCount = 6; // at least 1
    float burstLength = 16; // beats
    int32_t bitOffset = 0;  // an event's mask is passBits::cloudEvent(number, bitOffset)
    bool maskInVector = true;
    // The node takes the source's position, rotation and pivot at scale 1 (matrices
    // recomputed at once); otherwise a copy of the source's whole transform.
    bool unitScale = false;
};

// The GPU half of a frame, which CloudSchedule::advance calls in the protocol's order.
class CloudWork {
public:
    virtual ~CloudWork() = default;
    // Draw the slot's source into its cloud and spawn particles from it.
    virtual void capture(CloudSlot& slot) = 0;
    // One update pass of the slot's cloud along slot.vector.
    virtual void step(CloudSlot& slot, float deltaTime) = 0;
};

class CloudSchedule {
public:
    // slotCount slots, each with an uninitialised cloud and a disabled node over it.
    explicit CloudSchedule(const CloudRules& rules);

    // Steps 1-4 above for this beat.
    void advance(float beat, CloudWork& work);

    CloudRules rules;
    std::vector<CloudEvent> events; // fired in list order; a later event waits for an earlier one
    std::vector<CloudSlot> slots;
    size_t nextEvent = 0;
    float lastBeat = 0;

private:
    void fire(const CloudEvent& event, CloudSlot& slot, float beat) const;
};

// How a scene draws its source into the capture target.
struct CloudCapture {
    // "object_to_fbo", "object_to_fbo_2", "object_to_fbo_3". The walk computes only the
    // matrices the scene's own program nodes declare, so the capture program reads
    // "ModelViewMatrix" and "ProjectionMatrix", which every program over a source declares.
    Ref<Program> program;
    Ref<SamplerSet> samplers; // the capture program's textures, bound before the draw
    // Also keep the scene's sampler nodes from rebinding during the draw (program
    // changes are always locked out).
    bool lockSamplers = false;
    int32_t sourceMask = 0; // the source's pass mask again after its capture
    // The projection is `camera`'s at `aspect`, the view `viewCamera`'s (the capture
    // camera's own when none); the scene keeps both cameras updated.
    Ref<Camera> camera;
    float aspect = 1.5f;
    Ref<Camera> viewCamera;
    // Sets the capture program's own uniforms ("alpha"), once it is current; may be empty.
    std::function<void(const Program& program, float beat)> setUniforms;
};

class CloudBursts : public Object {
public:
    CloudBursts(const CloudRules& rules, const CloudCapture& capture, const Ref<Program>& updateProgram);

    // Initialises every slot's cloud over "pcloudBuffer", "pcloud_buffer" and
    // "pcloud_color". False, with the missing resource named on stderr, when one is
    // missing or a cloud cannot be made.
    bool init();
    // One frame of the protocol. Captures walk `scene` with `stateSet` (reset here) and
    // return to the window at width x height.
    void render(RenderContext& context, float beat, Scene& scene, const Ref<StateSet>& stateSet, int32_t width,
                int32_t height);
    // The enabled nodes over the lit picture: blending SrcAlpha, One; `program` with
    // program point size, the scene's screen uniforms and `samplers`; each node with
    // its own world matrix.
    void drawAfterLighting(RenderContext& context, const DeferredScene& scene, const Matrix4& view, float beat,
                           const Ref<Program>& program, const Ref<SamplerSet>& samplers);

    CloudSchedule schedule;
    CloudCapture capture;
    Ref<Program> updateProgram;
};
