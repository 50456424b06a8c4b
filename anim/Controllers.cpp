/*
 * Samples animation curves at a given beat and assigns the results to a node. The transform
 * controllers pick their envelopes out of the channel array once, at construction, so putting
 * another envelope in a slot later does not reach an existing controller. Their apply() then
 * evaluates those triples and overwrites the matching transform fields instead of adding to them.
 * The last two controllers use no envelopes, only a beat window.
 */
#include "anim/Controllers.h"

#include "scene/Light.h"
#include "scene/Scalar.h"

#include <algorithm>

namespace {


Vec3 negated(const Vec3& v)
{
    return {-v.x, -v.y, -v.z};
}


} // namespace

// Takes three consecutive slots, so firstSlot + 2 must still be a valid index.
ChannelTriple::ChannelTriple(const ChannelArray& channels, int firstSlot)
    : envelopes{channels[firstSlot], channels[firstSlot + 1], channels[firstSlot + 2]}
{
}

Vec3 ChannelTriple::at(float beat) const
{
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = envelopes[i] ? envelopes[i]->evaluate(beat) : 0;
    return {v[0], v[1], v[2]};
}

CameraController::CameraController(const ChannelArray& channels)
    : position(channels, Channel::PositionX), rotation(channels, Channel::Heading)
{
}

void CameraController::apply(Node& target, float beat)
{
    target.transform.position = position.at(beat);
    const Vec3 hpb = rotation.at(beat);
    // Only heading is mirrored about pi, while pitch and bank keep their sign: (0, 0.2, 0) becomes
    // (pi, 0.2, 0), where negated() would turn the pitch into -0.2.
    target.transform.rotation = {pi - hpb.x, hpb.y, hpb.z};
}

PositionController::PositionController(const ChannelArray& channels) : position(channels, Channel::PositionX) {}

void PositionController::apply(Node& target, float beat)
{
    target.transform.position = position.at(beat);
}

PositionOffsetController::PositionOffsetController(const ChannelArray& channels, const Vec3& offset)
    : position(channels, Channel::PositionX), offset(offset)
{
}

void PositionOffsetController::apply(Node& target, float beat)
{
    const Vec3 p = position.at(beat);
    target.transform.position = {offset.x + p.x, offset.y + p.y, offset.z + p.z};
}

RotationController::RotationController(const ChannelArray& channels) : rotation(channels, Channel::Heading) {}

void RotationController::apply(Node& target, float beat)
{
    target.transform.rotation = negated(rotation.at(beat));
}

PositionRotationController::PositionRotationController(const ChannelArray& channels)
    : position(channels, Channel::PositionX), rotation(channels, Channel::Heading)
{
}

void PositionRotationController::apply(Node& target, float beat)
{
    target.transform.position = position.at(beat);
    target.transform.rotation = negated(rotation.at(beat));
}

PositionRotationScaleController::PositionRotationScaleController(const ChannelArray& channels)
    : position(channels, Channel::PositionX), rotation(channels, Channel::Heading), scale(channels, Channel::ScaleX)
{
}

void PositionRotationScaleController::apply(Node& target, float beat)
{
    target.transform.position = position.at(beat);
    target.transform.rotation = negated(rotation.at(beat));
    target.transform.scale = scale.at(beat);
}

void StartStopController::apply(Node& target, float beat)
{
    target.enabled = beat >= start && beat <= end;
}

void LightIntensityController::apply(Node& target, float beat)
{
    Light* light = dynamic_cast<Light*>(&target);
    if (!light)
        return;
    // Maps the window to 0..1: with start 8 and end 18, beat 8.5 gives 0.05, halfway up the rise.
    // Past the window both steps below are 1 and cancel to 0.
    const float a = (beat - start) * reciprocal;
    light->intensity = smoothstep(0, 0.1f, a) - smoothstep(0.9f, 1.0f, a);
}
