#include "anim/Envelope.h"

#include <cmath>

namespace {

// Time scale of a span relative to the neighbouring span pair; 1 without a neighbour.
float spanRatio(float spanTime, const EnvelopeKey* before, const EnvelopeKey* after)
{
    return (before && after) ? spanTime / (after->time - before->time) : 1.0f;
}

bool isHermite(int32_t shape)
{
    return shape == SpanShape::TCB || shape == SpanShape::Hermite || shape == SpanShape::Bezier1D
        || shape == SpanShape::HermiteAlias;
}

bool hasParamTangents(int32_t shape)
{
    return shape == SpanShape::Hermite || shape == SpanShape::Bezier1D || shape == SpanShape::HermiteAlias;
}

// A Bezier2D handle as a slope over the span: value offset per time offset, with a
// near-vertical handle clamped instead of divided.
float handleSlope(float valueOffset, float timeOffset, float spanTime)
{
    const float scaled = valueOffset * spanTime;
    return std::fabs(timeOffset) > 1e-5f ? scaled / timeOffset : scaled * 100000.0f;
}

// Tangent leaving key0 towards key1. Linear keys use the TCB rule with all three
// parameters at zero.
float outgoingTangent(const EnvelopeKey& key0, const EnvelopeKey& key1)
{
    const EnvelopeKey* previous = key0.previous;
    const float spanTime = key1.time - key0.time;
    switch (key0.shape) {
    case SpanShape::TCB:
    case SpanShape::Linear: {
        const bool tcb = key0.shape == SpanShape::TCB;
        const float tension = tcb ? key0.tension : 0, continuity = tcb ? key0.continuity : 0,
                    bias = tcb ? key0.bias : 0;
        const float a = (1 - tension) * (1 + continuity) * (1 + bias);
        const float b = (1 - tension) * (1 - continuity) * (1 - bias);
        const float d = key1.value - key0.value;
        if (!previous)
            return b * d;
        return spanRatio(spanTime, previous, &key1) * (a * (key0.value - previous->value) + b * d);
    }
    case SpanShape::Bezier2D:
        return handleSlope(key0.param[3], key0.param[2], spanTime);
    default:
        if (hasParamTangents(key0.shape))
            return key0.param[1] * spanRatio(spanTime, previous, &key1);
        return 0;
    }
}

// Tangent arriving at key1 from key0.
float incomingTangent(const EnvelopeKey& key0, const EnvelopeKey& key1)
{
    const EnvelopeKey* next = key1.next;
    const float spanTime = key1.time - key0.time;
    switch (key1.shape) {
    case SpanShape::TCB:
    case SpanShape::Linear: {
        const bool tcb = key1.shape == SpanShape::TCB;
        const float tension = tcb ? key1.tension : 0, continuity = tcb ? key1.continuity : 0,
                    bias = tcb ? key1.bias : 0;
        const float a = (1 - tension) * (1 - continuity) * (1 + bias);
        const float b = (1 - tension) * (1 + continuity) * (1 - bias);
        const float d = key1.value - key0.value;
        if (!next)
            return a * d;
        return spanRatio(spanTime, &key0, next) * (b * (next->value - key1.value) + a * d);
    }
    case SpanShape::Bezier2D:
        return handleSlope(key1.param[1], key1.param[0], spanTime);
    default:
        if (hasParamTangents(key1.shape))
            return key1.param[0] * spanRatio(spanTime, &key0, next);
        return 0;
    }
}

float hermite(float t, float value0, float value1, float out, float in)
{
    const float t2 = t * t, t3 = t * t2;
    const float h2 = 3 * t2 - 2 * t3;
    const float h1 = 1 - h2;
    const float h4 = t3 - t2;
    const float h3 = h4 - t2 + t;
    return h1 * value0 + h2 * value1 + h3 * out + h4 * in;
}

float cubicBezier(float x0, float x1, float x2, float x3, float u)
{
    const float c = 3 * (x1 - x0);
    const float b = 3 * (x2 - x1) - c;
    const float a = x3 - x0 - c - b;
    return ((a * u + b) * u + c) * u + x0;
}

// Bisection for the curve parameter whose time is `time`, bounded to 256 evaluations.
float solveBezierTime(float x0, float x1, float x2, float x3, float time)
{
    constexpr int maxSteps = 256;
    float lo = 0, hi = 1;
    for (int step = 0; step < maxSteps; ++step) {
        const float middle = lo + (hi - lo) * 0.5f;
        const float curve = cubicBezier(x0, x1, x2, x3, middle);
        if (std::fabs(time - curve) <= 0.0001f)
            return middle;
        if (curve > time)
            hi = middle;
        else
            lo = middle;
    }
    return lo + (hi - lo) * 0.5f;
}

float bezier2DSpan(const EnvelopeKey& key0, const EnvelopeKey& key1, float time)
{
    const bool bezierStart = key0.shape == SpanShape::Bezier2D;
    const float x1 = bezierStart ? key0.time + key0.param[2] : key0.time + (key1.time - key0.time) / 3;
    const float x2 = key1.time + key1.param[0];
    const float u = solveBezierTime(key0.time, x1, x2, key1.time, time);
    const float y1 = bezierStart ? key0.value + key0.param[3] : key0.value + key0.param[1] / 3;
    const float y2 = key1.value + key1.param[1];
    return cubicBezier(key0.value, y1, y2, key1.value, u);
}

struct Wrapped {
    float time;
    float cycles; // whole spans between the first key and the time, negative before it
};

Wrapped wrapTime(float v, float lo, float hi)
{
    const float range = hi - lo;
    if (range == 0)
        return {lo, 0};
    const float w = v - std::floor((v - lo) / range) * range;
    const float h = w > v ? 0.5f : -0.5f;
    return {w, -std::trunc((w - v) / range + h)};
}

// Value at one end of the curve continued along its end tangent. A zero-length end span
// has no slope, so the end value is held.
float extrapolate(float time, const EnvelopeKey& end, float tangent, float spanTime)
{
    const float slope = spanTime != 0 ? tangent / spanTime : 0;
    return slope * (time - end.time) + end.value;
}

} // namespace

Envelope::~Envelope()
{
    for (EnvelopeKey* key = first; key;) {
        EnvelopeKey* next = key->next;
        delete key;
        key = next;
    }
}

bool Envelope::addKey(std::unique_ptr<EnvelopeKey> owned)
{
    if (!owned)
        return false;
    EnvelopeKey* key = owned.release();
    EnvelopeKey* after = first;
    while (after && !(after->time > key->time))
        after = after->next;
    key->next = after;
    key->previous = after ? after->previous : last;
    (key->previous ? key->previous->next : first) = key;
    (after ? after->previous : last) = key;
    ++count;
    // A key without an ordered time breaks the monotonic order the span search relies on.
    if (std::isnan(key->time))
        spanSearchOrdered = false;
    lastSpan = nullptr;
    return true;
}

const EnvelopeKey* Envelope::findSpan(float time) const
{
    // The span starts at the first key whose successor is not earlier than `time`. Key
    // times never decrease along the list, so stepping back while `time` does not lie
    // after the remembered key and then forward lands on that same key.
    const EnvelopeKey* key = first;
    if (spanSearchOrdered && lastSpan) {
        key = lastSpan;
        while (key->previous && !(time > key->time))
            key = key->previous;
    }
    while (key->next && time > key->next->time)
        key = key->next;
    lastSpan = key;
    return key;
}

float Envelope::evaluate(float time) const
{
    if (count == 0)
        return 0;
    if (count == 1)
        return first->value;

    float offset = 0;
    const bool before = time < first->time;
    if (before || time > last->time) {
        const int32_t behavior = before ? preBehavior : postBehavior;
        switch (behavior) {
        case EnvelopeBehavior::Reset:
            return 0;
        case EnvelopeBehavior::Constant:
            return before ? first->value : last->value;
        case EnvelopeBehavior::Repeat:
            time = wrapTime(time, first->time, last->time).time;
            break;
        case EnvelopeBehavior::Oscillate: {
            const Wrapped wrapped = wrapTime(time, first->time, last->time);
            time = wrapped.time;
            // Mirrored about half the key range measured from time zero.
            if (std::fmod(wrapped.cycles, 2.0f) != 0)
                time = (last->time - first->time) - time;
            break;
        }
        case EnvelopeBehavior::OffsetRepeat: {
            const Wrapped wrapped = wrapTime(time, first->time, last->time);
            time = wrapped.time;
            offset = (last->value - first->value) * wrapped.cycles;
            break;
        }
        case EnvelopeBehavior::Linear:
            if (before)
                return extrapolate(time, *first, outgoingTangent(*first, *first->next),
                                   first->next->time - first->time);
            return extrapolate(time, *last, incomingTangent(*last->previous, *last),
                               last->time - last->previous->time);
        default:
            break;
        }
    }

    const EnvelopeKey& key0 = *findSpan(time);
    if (time == key0.time)
        return key0.value + offset;
    // Past the last key (only an unknown post-behaviour leaves the time there): hold it.
    if (!key0.next)
        return key0.value + offset;
    const EnvelopeKey& key1 = *key0.next;
    if (time == key1.time)
        return key1.value + offset;
    // A zero-length span is only reached from outside the keys; hold its start.
    const float spanTime = key1.time - key0.time;
    if (spanTime == 0)
        return key0.value + offset;
    const float t = (time - key0.time) / spanTime;

    if (isHermite(key1.shape))
        return hermite(t, key0.value, key1.value, outgoingTangent(key0, key1), incomingTangent(key0, key1))
             + offset;
    switch (key1.shape) {
    case SpanShape::Linear:
        return key0.value + t * (key1.value - key0.value) + offset;
    case SpanShape::Stepped:
        return key0.value + offset;
    case SpanShape::Bezier2D:
        return bezier2DSpan(key0, key1, time) + offset;
    default:
        return offset;
    }
}

Ref<Envelope> keyedEnvelope(std::initializer_list<KeyValue> keys)
{
    Ref<Envelope> envelope(new Envelope);
    for (const KeyValue& k : keys) {
        auto key = std::make_unique<EnvelopeKey>();
        key->time = k.time;
        key->value = k.value;
        key->shape = k.shape;
        envelope->addKey(std::move(key));
    }
    return envelope;
}
