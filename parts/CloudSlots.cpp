/*
 * Runs each burst from its scheduled beat to its end and turns it into GPU work.
 * CloudBursts::render wraps one frame's context in a BurstFrame and passes it to
 * CloudSchedule::advance, which chooses capture or step for each slot and calls back through
 * CloudWork. The result reaches drawAfterLighting through the nodes' enabled flags and transforms,
 * so render has to come first in a frame. init must have succeeded before either, as it gives the
 * clouds their target and textures.
 */
#include "parts/CloudSlots.h"

#include "assets/ResourceRegistry.h"
#include "parts/ForwardParticles.h"
#include "platform/StartupFailure.h"
#include "scene/PassBits.h"

#include <cmath>
#include <cstring>

namespace {

const char* const captureTargetName = "pcloudBuffer";
const char* const positionTextureName = "pcloud_buffer";
const char* const colorTextureName = "pcloud_color";

// A 32-bit pattern carried in a float's bits, which the update program may read back.
float patternBits(int32_t pattern)
{
    // The bytes are copied because a cast would convert the value: pattern 4 has to arrive as the
    // bits 0x00000004, not as 4.0f.
    float bits;
    std::memcpy(&bits, &pattern, sizeof bits);
    return bits;
}

// Returns the slot to idle. The source, the direction's x and y and the node's transform keep
// their old values, since fire writes them anew before the slot is used again.
void clear(CloudSlot& slot)
{
    slot.startRequested = slot.running = false;
    slot.endBeat = 0;
    slot.mask = 0;
    slot.vector.z = 0;
    slot.node->enabled = 0;
}

} // namespace

// ---------------------------------------------------------------- the schedule

CloudSchedule::CloudSchedule(const CloudRules& rules) : rules(rules), slots(size_t(rules.slotCount))
{
    // Node and slot share one cloud, so what is captured and stepped through slot.cloud is what
    // the node draws.
    for (CloudSlot& slot : slots) {
        slot.cloud = new ParticleCloud;
        slot.node = new ParticleCloudNode(slot.cloud);
        slot.node->enabled = 0;
    }
}

void CloudSchedule::advance(float beat, CloudWork& work)
{
    // The absolute value keeps time running forwards in the clouds when the beat slips back: from
    // 10 to 9.5 is still a step of 0.5.
    const float delta = std::fabs(beat - lastBeat);
    lastBeat = beat;

    // Only a beat before the first event rewinds. A jump back to a later point leaves nextEvent
    // and the running bursts as they are.
    if (!events.empty() && beat < events.front().time) {
        nextEvent = 0;
        for (CloudSlot& slot : slots)
            clear(slot);
    }

    // If two events are due in one frame, the second waits for the next call. With 6 slots, event
    // 7 takes slot 1 and replaces any burst still running there.
    if (nextEvent < events.size() && beat >= events[nextEvent].time) {
        fire(events[nextEvent], slots[nextEvent % slots.size()], beat);
        ++nextEvent;
    }

    for (CloudSlot& slot : slots) {
        // A request made by fire above is met in the same call. The end counts from the current
        // beat, not the event's time: fired at 100.2 with length 16, the burst ends at 116.2.
        if (slot.startRequested) {
            slot.startRequested = false;
            slot.running = true;
            slot.endBeat = beat + rules.burstLength;
            slot.node->enabled = 1;
            work.capture(slot);
        } else if (slot.running) {
            // The step comes before the end test, so the frame that passes the end still moves the
            // cloud once before its node goes off.
            work.step(slot, delta);
            if (beat > slot.endBeat) {
                slot.running = false;
                slot.node->enabled = 0;
            }
        }
    }
}

void CloudSchedule::fire(const CloudEvent& event, CloudSlot& slot, float beat) const
{
    slot.startRequested = true;
    slot.running = false;
    slot.mask = passBits::cloudEvent(event.number, rules.bitOffset);
    // The mask must be set first, because z is derived from it.
    slot.vector = {event.vector[0], event.vector[1], rules.maskInVector ? patternBits(slot.mask) : 0.0f};
    slot.source = event.source;

    Transform& placement = slot.node->transform;
    const Transform& from = event.source->transform;
    // The whole copy brings the source's world matrix along, so this path can return without an
    // update.
    if (!rules.unitScale) {
        placement = from;
        return;
    }
    placement.flags =
        TransformFlag::Translation | TransformFlag::Rotation | TransformFlag::Scale | TransformFlag::Pivot;
    placement.position = from.position;
    placement.rotation = from.rotation;
    placement.pivot = from.pivot;
    placement.scale = {1, 1, 1};
    // A cloud node has no controllers: its update only recomputes the matrices.
    slot.node->update(beat);
}

// ---------------------------------------------------------------- the GPU half

namespace {

// One frame's captures and steps, with what they draw from.
class BurstFrame : public CloudWork {
public:
    BurstFrame(CloudBursts& bursts, RenderContext& context, float beat, Scene& scene, const Ref<StateSet>& stateSet,
               int32_t width, int32_t height)
        : bursts(bursts), context(context), beat(beat), scene(scene), stateSet(stateSet), width(width), height(height)
    {
    }

    void capture(CloudSlot& slot) override
    {
        const CloudCapture& how = bursts.capture;
        Device& device = *context;
        device.applyBlendState(BlendState{});
        device.applyDepthStencilState(StateSet::defaultDepthStencil());
        device.applyRasterizerState(RasterizerState{});
        stateSet->reset();
        stateSet->device = context;

        // The projection depends on the aspect, so it is read only after this update.
        how.camera->updateMatrices(how.aspect);
        device.setProjection(how.camera->projection);
        const Matrix4 view = (how.viewCamera ? how.viewCamera : how.camera)->view;

        slot.cloud->beginCapture(context);
        device.useProgram(how.program);
        if (how.program && how.setUniforms)
            how.setUniforms(*how.program, beat);
        device.bindSamplerSet(how.samplers);
        // The scene's program nodes (and, when asked, its sampler nodes) must not replace
        // the capture's on the way to the source.
        device.programSwitching = false;
        device.samplerSwitching = !how.lockSamplers;
        // The source carries the event's bit just for this walk, which uses the same bit.
        // Afterwards it gets the configured sourceMask, not whatever mask it had before.
        slot.source->passMask = slot.mask;
        scene.render(view, stateSet, slot.mask);
        slot.source->passMask = how.sourceMask;
        device.programSwitching = device.samplerSwitching = true;

        slot.cloud->spawnFromCapture(width, height);
    }

    void step(CloudSlot& slot, float deltaTime) override
    {
        slot.cloud->step(bursts.updateProgram, deltaTime, slot.vector);
    }

private:
    // These references are valid for one CloudBursts::render call, the lifetime of the object on
    // its stack.
    CloudBursts& bursts;
    RenderContext& context;
    float beat;
    Scene& scene;
    const Ref<StateSet>& stateSet;
    int32_t width, height;
};

} // namespace

CloudBursts::CloudBursts(const CloudRules& rules, const CloudCapture& capture, const Ref<Program>& updateProgram)
    : schedule(rules), capture(capture), updateProgram(updateProgram)
{
}

bool CloudBursts::init()
{
    const Ref<Framebuffer> target = FramebufferRegistry::instance().find(captureTargetName);
    if (!target) {
        reportStartupFailure("particle clouds: the framebuffer %s is not loaded", captureTargetName);
        return false;
    }
    auto texture = [](const char* name) {
        const Ref<Texture> found = TextureRegistry::instance().find(name);
        if (!found)
            reportStartupFailure("particle clouds: the texture %s is not loaded", name);
        return found;
    };
    // Both lookups run before the test, so a build lacking both textures names both.
    const Ref<Texture> position = texture(positionTextureName);
    const Ref<Texture> color = texture(colorTextureName);
    if (!position || !color)
        return false;
    for (CloudSlot& slot : schedule.slots) {
        if (!slot.cloud->init(target, position, color)) {
            reportStartupFailure("particle clouds: %s is %dx%d, unlike the capture target of the clouds made before",
                                 captureTargetName, target->width, target->height);
            return false;
        }
    }
    return true;
}

void CloudBursts::render(RenderContext& context, float beat, Scene& scene, const Ref<StateSet>& stateSet,
                         int32_t width, int32_t height)
{
    BurstFrame frame(*this, context, beat, scene, stateSet, width, height);
    schedule.advance(beat, frame);
}

void CloudBursts::drawAfterLighting(RenderContext& context, const DeferredScene& scene, const Matrix4& view, float beat,
                                    const Ref<Program>& program, const Ref<SamplerSet>& samplers)
{
    ForwardParticles pass(context, scene, view, beat, program, true);
    pass.bind(ParticleBlend::AlphaAdd, samplers);
    for (CloudSlot& slot : schedule.slots) {
        if (!slot.node->enabled)
            continue;
        // The node is drawn directly, without a scene walk, so its world matrix is handed over
        // here.
        pass.setModel(slot.node->transform.world);
        slot.node->draw(context, beat);
    }
}
