#pragma once
// Envelope fixtures shared by the tests of everything that follows a path:
// a straight ramp between two keys. Tests that need other key shapes build their own.
#include "anim/SceneItem.h"

#include <memory>
#include <utility>

// Two linear keys: value0 at time0, value1 at time1.
inline Ref<Envelope> linearEnvelope(float time0, float value0, float time1, float value1)
{
    Ref<Envelope> envelope(new Envelope);
    for (auto [time, value] : {std::pair{time0, value0}, std::pair{time1, value1}}) {
        auto key = std::make_unique<EnvelopeKey>();
        key->time = time;
        key->value = value;
        key->shape = SpanShape::Linear;
        envelope->addKey(std::move(key));
    }
    return envelope;
}

// A scene item's channels moving in a straight line from `from` at time0 to `to` at time1.
inline ChannelArray linearPath(float time0, const Vec3& from, float time1, const Vec3& to)
{
    ChannelArray channels;
    channels[Channel::PositionX] = linearEnvelope(time0, from.x, time1, to.x);
    channels[Channel::PositionY] = linearEnvelope(time0, from.y, time1, to.y);
    channels[Channel::PositionZ] = linearEnvelope(time0, from.z, time1, to.z);
    return channels;
}
