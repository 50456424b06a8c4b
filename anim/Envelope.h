// Envelope: a scalar animation curve in the LightWave key model (TCB, Hermite, 1D and
// 2D Bezier, linear and stepped spans; reset, constant, repeat, oscillate, offset-repeat
// and linear behaviours outside the keys). It owns its keys; it knows nothing of nodes,
// channels or files (the scene reader and the controllers build on it).
//
// Usage:
//     Ref<Envelope> e(new Envelope);
//     auto key = std::make_unique<EnvelopeKey>();
//     key->time = 0; key->value = 1; key->shape = SpanShape::Linear;
//     e->addKey(std::move(key));
//     float v = e->evaluate(2.5f);
#pragma once

#include "scene/Object.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace SpanShape {
constexpr int32_t TCB = 0;
constexpr int32_t Hermite = 1;
constexpr int32_t Bezier1D = 2;
constexpr int32_t Linear = 3;
constexpr int32_t Stepped = 4;
constexpr int32_t Bezier2D = 5;
constexpr int32_t HermiteAlias = 6; // read from files; behaves as Hermite
} // namespace SpanShape

namespace EnvelopeBehavior {
constexpr int32_t Reset = 0;
constexpr int32_t Constant = 1;
constexpr int32_t Repeat = 2;
constexpr int32_t Oscillate = 3;
constexpr int32_t OffsetRepeat = 4;
constexpr int32_t Linear = 5;
} // namespace EnvelopeBehavior

// One key. `shape` describes the span that ends at this key and how this key's tangents
// are formed. For Hermite-like shapes param[0]/param[1] are the incoming/outgoing
// tangents; for Bezier2D param[0..1] is the incoming handle (time, value offsets) and
// param[2..3] the outgoing one.
struct EnvelopeKey {
    float value = 0;
    float time = 0;
    int32_t shape = SpanShape::Stepped;
    float tension = 0;
    float continuity = 0;
    float bias = 0;
    float param[4] = {0, 0, 0, 0};
    EnvelopeKey* previous = nullptr;
    EnvelopeKey* next = nullptr;
};

class Envelope : public Object {
public:
    Envelope() = default;
    ~Envelope() override;

    // Takes the key and inserts it after every key whose time is not greater than its
    // own (keys of equal time keep insertion order). False for a null key.
    bool addKey(std::unique_ptr<EnvelopeKey> key);

    // Curve value at `time`; 0 without keys, the only value with one key.
    float evaluate(float time) const;

    int32_t keyCount() const { return count; }
    const EnvelopeKey* firstKey() const { return first; }
    const EnvelopeKey* lastKey() const { return last; }

    int32_t preBehavior = EnvelopeBehavior::Constant;  // before the first key
    int32_t postBehavior = EnvelopeBehavior::Constant; // after the last key

private:
    const EnvelopeKey* findSpan(float time) const;

    int32_t count = 0;
    EnvelopeKey* first = nullptr;
    EnvelopeKey* last = nullptr;
    // The span found by the previous evaluation. Callers sweep times in order (worms
    // sample one envelope once per ring), so the search starts here; it gives exactly
    // the key a walk from the first key would give.
    mutable const EnvelopeKey* lastSpan = nullptr;
    bool spanSearchOrdered = true; // false once a key without an ordered time (NaN) is in
};

// A key as code writes it: the shape of the span that ends at it (TCB keys take tension,
// continuity and bias 0).
struct KeyValue {
    float time;
    float value;
    int32_t shape;
};

// An envelope of these keys, behaving Constant before and after them.
Ref<Envelope> keyedEnvelope(std::initializer_list<KeyValue> keys);

// A channel's value at time t; a channel the item does not have reads as 0.
inline float valueAt(const Ref<Envelope>& envelope, float t)
{
    return envelope ? envelope->evaluate(t) : 0.0f;
}
