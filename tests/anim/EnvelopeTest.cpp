#include "anim/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct KeyRow {
    float time;
    float value;
    int32_t shape = SpanShape::Linear;
    float tension = 0, continuity = 0, bias = 0;
    float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
};

Ref<Envelope> makeEnvelope(const std::vector<KeyRow>& keys, int32_t pre = EnvelopeBehavior::Constant,
                           int32_t post = EnvelopeBehavior::Constant)
{
    Ref<Envelope> envelope(new Envelope);
    for (const KeyRow& row : keys) {
        auto key = std::make_unique<EnvelopeKey>();
        key->time = row.time;
        key->value = row.value;
        key->shape = row.shape;
        key->tension = row.tension;
        key->continuity = row.continuity;
        key->bias = row.bias;
        key->param[0] = row.p0;
        key->param[1] = row.p1;
        key->param[2] = row.p2;
        key->param[3] = row.p3;
        EXPECT_TRUE(envelope->addKey(std::move(key)));
    }
    envelope->preBehavior = pre;
    envelope->postBehavior = post;
    return envelope;
}

// Reference curves computed geometrically (de Casteljau), not with the engine's
// polynomial coefficients.
double lerp(double a, double b, double u)
{
    return a + (b - a) * u;
}

double deCasteljau(double p0, double p1, double p2, double p3, double u)
{
    const double a = lerp(p0, p1, u), b = lerp(p1, p2, u), c = lerp(p2, p3, u);
    return lerp(lerp(a, b, u), lerp(b, c, u), u);
}

// A cubic Hermite segment is the Bezier segment with inner points a third of each
// tangent away from the ends.
double hermiteReference(double v0, double v1, double out, double in, double t)
{
    return deCasteljau(v0, v0 + out / 3, v1 - in / 3, v1, t);
}

// Parameter at which a monotonic Bezier time curve reaches `time` (Newton's method).
double solveReference(double x0, double x1, double x2, double x3, double time)
{
    double u = 0.5;
    for (int i = 0; i < 50; ++i) {
        const double h = 1e-7;
        const double f = deCasteljau(x0, x1, x2, x3, u) - time;
        const double slope = (deCasteljau(x0, x1, x2, x3, u + h) - deCasteljau(x0, x1, x2, x3, u - h)) / (2 * h);
        u -= f / slope;
    }
    return u;
}

const std::vector<KeyRow> ramp = {{0, 0}, {10, 10}}; // Linear 0 -> 10 over 0..10

} // namespace

TEST(Envelope, EmptyEnvelopeIsZeroEverywhere)
{
    Envelope envelope;
    EXPECT_EQ(envelope.keyCount(), 0);
    EXPECT_EQ(envelope.firstKey(), nullptr);
    EXPECT_EQ(envelope.lastKey(), nullptr);
    for (float time : {-100.0f, 0.0f, 3.5f, 1e9f})
        EXPECT_EQ(envelope.evaluate(time), 0.0f);
}

TEST(Envelope, OneKeyHoldsItsValueWhateverTheBehaviours)
{
    for (int32_t behavior : {EnvelopeBehavior::Reset, EnvelopeBehavior::Repeat, EnvelopeBehavior::Linear, 17}) {
        Ref<Envelope> e = makeEnvelope({{2, 3}}, behavior, behavior);
        for (float time : {-10.0f, 2.0f, 50.0f})
            EXPECT_EQ(e->evaluate(time), 3.0f) << "behaviour " << behavior << " time " << time;
    }
}

TEST(Envelope, NullKeyIsRefused)
{
    Envelope envelope;
    EXPECT_FALSE(envelope.addKey(nullptr));
    EXPECT_EQ(envelope.keyCount(), 0);
}

TEST(Envelope, KeysAreKeptInTimeOrderAndEqualTimesInInsertionOrder)
{
    Ref<Envelope> e = makeEnvelope({{5, 1}, {1, 2}, {5, 3}, {3, 4}, {1, 5}});
    std::vector<float> values;
    const EnvelopeKey* previous = nullptr;
    for (const EnvelopeKey* key = e->firstKey(); key; key = key->next) {
        EXPECT_EQ(key->previous, previous);
        values.push_back(key->value);
        previous = key;
    }
    EXPECT_EQ(e->lastKey(), previous);
    EXPECT_EQ(e->keyCount(), 5);
    EXPECT_EQ(values, (std::vector<float>{2, 5, 4, 1, 3}));
}

// Linear 0 -> 10 over 0..10 under each behaviour. Expected values by hand: a repeat
// shifts by whole periods of 10, an offset repeat adds 10 per period, an oscillation
// runs every odd period backwards.
TEST(Envelope, BehavioursOutsideTheKeys)
{
    using B = int32_t;
    struct Case {
        B pre, post;
        float time, expected;
    } cases[] = {
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Constant, 5, 5},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Constant, -4, 0},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Constant, 40, 10},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Repeat, 15, 5},
        {EnvelopeBehavior::Repeat, EnvelopeBehavior::Constant, -7, 3},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Repeat, 37.5f, 7.5f},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::OffsetRepeat, 15, 15},
        {EnvelopeBehavior::OffsetRepeat, EnvelopeBehavior::Constant, -5, -5},
        {EnvelopeBehavior::OffsetRepeat, EnvelopeBehavior::Constant, -25, -25},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::OffsetRepeat, 20, 20}, // lands on the first key
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Oscillate, 12, 8},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Oscillate, 23, 3},
        {EnvelopeBehavior::Oscillate, EnvelopeBehavior::Constant, -3, 3},
        {EnvelopeBehavior::Oscillate, EnvelopeBehavior::Constant, -13, 7},
        {EnvelopeBehavior::Constant, EnvelopeBehavior::Reset, 11, 0},
        {EnvelopeBehavior::Reset, EnvelopeBehavior::Constant, -1, 0},
        {EnvelopeBehavior::Reset, EnvelopeBehavior::Reset, 0, 0}, // on the first key: no behaviour
        {EnvelopeBehavior::Reset, EnvelopeBehavior::Reset, 10, 10},
        {EnvelopeBehavior::Linear, EnvelopeBehavior::Linear, -5, -5},
        {EnvelopeBehavior::Linear, EnvelopeBehavior::Linear, 30, 30},
        {9, 9, -5, -5},  // unknown pre-behaviour: the first span continued (t = -0.5)
        {9, 9, 15, 10},  // unknown post-behaviour: the last key held
    };
    for (const Case& c : cases) {
        Ref<Envelope> e = makeEnvelope(ramp, c.pre, c.post);
        EXPECT_NEAR(e->evaluate(c.time), c.expected, 1e-5f)
            << "pre " << c.pre << " post " << c.post << " time " << c.time;
    }
}

TEST(Envelope, LinearBehavioursFollowTheEndTangents)
{
    // Rise by 10 over 0..10, fall by 10 over 10..20: slope +1 before, -1 after.
    Ref<Envelope> e = makeEnvelope({{0, 0}, {10, 10}, {20, 0}}, EnvelopeBehavior::Linear, EnvelopeBehavior::Linear);
    EXPECT_NEAR(e->evaluate(-5), -5, 1e-5f);
    EXPECT_NEAR(e->evaluate(25), -5, 1e-5f);
}

TEST(Envelope, RepeatOverKeysSharingOneTimeGivesTheFirstValue)
{
    for (int32_t behavior : {EnvelopeBehavior::Repeat, EnvelopeBehavior::Oscillate, EnvelopeBehavior::OffsetRepeat}) {
        Ref<Envelope> e = makeEnvelope({{5, 2}, {5, 7}}, behavior, behavior);
        EXPECT_EQ(e->evaluate(8), 2.0f) << behavior;
        EXPECT_EQ(e->evaluate(1), 2.0f) << behavior;
    }
}

TEST(Envelope, ZeroLengthEndSpansHoldInsteadOfDividingByZero)
{
    Ref<Envelope> linear = makeEnvelope({{5, 2}, {5, 7}}, EnvelopeBehavior::Linear, EnvelopeBehavior::Linear);
    EXPECT_EQ(linear->evaluate(1), 2.0f);
    EXPECT_EQ(linear->evaluate(9), 7.0f);
    Ref<Envelope> unknown = makeEnvelope({{5, 2}, {5, 7}, {8, 1}}, 9, EnvelopeBehavior::Constant);
    EXPECT_EQ(unknown->evaluate(1), 2.0f);
}

TEST(Envelope, KeyTimesGiveKeyValuesExactly)
{
    // Hermite tangents that would overshoot mid-span must not disturb the key values.
    Ref<Envelope> e = makeEnvelope({{0, 1, SpanShape::Hermite, 0, 0, 0, 0, 50},
                                    {4, -2, SpanShape::Hermite, 0, 0, 0, -30, 40},
                                    {9, 6, SpanShape::Hermite, 0, 0, 0, 20}});
    EXPECT_EQ(e->evaluate(0), 1.0f);
    EXPECT_EQ(e->evaluate(4), -2.0f);
    EXPECT_EQ(e->evaluate(9), 6.0f);
}

TEST(Envelope, SteppedSpanHoldsTheStartValueUntilTheEndKey)
{
    Ref<Envelope> e = makeEnvelope({{0, 1}, {10, 5, SpanShape::Stepped}, {20, 9, SpanShape::Stepped}});
    EXPECT_EQ(e->evaluate(0.5f), 1.0f);
    EXPECT_EQ(e->evaluate(9.99f), 1.0f);
    EXPECT_EQ(e->evaluate(10), 5.0f);
    EXPECT_EQ(e->evaluate(19.9f), 5.0f);
    EXPECT_EQ(e->evaluate(20), 9.0f);
}

TEST(Envelope, UnknownShapeContributesOnlyTheOffset)
{
    Ref<Envelope> e = makeEnvelope({{0, 1}, {10, 5, 12}}, EnvelopeBehavior::Constant, EnvelopeBehavior::OffsetRepeat);
    EXPECT_EQ(e->evaluate(5), 0.0f);
    EXPECT_EQ(e->evaluate(15), 4.0f); // one period on: offset 5 - 1
    EXPECT_EQ(e->evaluate(10), 5.0f);
}

// Hermite-blended spans. The tangents are worked out by hand from the key values and
// times; the curve value comes from the Bezier form of the segment.
TEST(Envelope, HermiteBlendTangents)
{
    struct Case {
        const char* name;
        std::vector<KeyRow> keys;
        float time;
        double v0, v1, out, in, t;
    };
    const Case cases[] = {
        // No neighbours: TCB at zero uses the chord (1) leaving key0 and arriving at key1.
        {"tcb ends", {{0, 0, SpanShape::TCB}, {1, 1, SpanShape::TCB}}, 0.5f, 0, 1, 1, 1, 0.5},
        // Key1 has a next key at value 0: incoming = (1/2) * ((0 - 1) + 1) = 0.
        {"tcb with next", {{0, 0, SpanShape::TCB}, {1, 1, SpanShape::TCB}, {2, 0, SpanShape::TCB}}, 0.5f,
         0, 1, 1, 0, 0.5},
        // Tension 1 flattens both tangents.
        {"tcb tension", {{0, 0, SpanShape::TCB, 1}, {4, 1, SpanShape::TCB, 1}}, 1, 0, 1, 0, 0, 0.25},
        // Key0 bias 0.5 with a previous key: a = 1.5, b = 0.5,
        // out = (1/2) * (1.5 * (1 - 0) + 0.5 * (0 - 1)) = 0.5; key1 without next: in = -1.
        {"tcb bias", {{0, 0, SpanShape::TCB}, {1, 1, SpanShape::TCB, 0, 0, 0.5f}, {2, 0, SpanShape::TCB}}, 1.5f,
         1, 0, 0.5, -1, 0.5},
        // Key0 continuity 0.5, no previous: b = 0.5, out = 0.5 * 2; key1 continuity -0.5,
        // no next: a = 1.5, in = 1.5 * 2.
        {"tcb continuity", {{0, 1, SpanShape::TCB, 0, 0.5f}, {2, 3, SpanShape::TCB, 0, -0.5f}}, 0.5f, 1, 3, 1, 3,
         0.25},
        // Middle key continuity 0.5 with both neighbours (keys 0, 1, 3 at times 0, 1, 3).
        // Leaving it: a = 1.5, b = 0.5, out = (2/3) * (1.5 * 1 + 0.5 * 2) = 5/3; the end
        // key without next: in = 2.
        {"tcb continuity out",
         {{0, 0, SpanShape::TCB}, {1, 1, SpanShape::TCB, 0, 0.5f}, {3, 3, SpanShape::TCB}}, 2, 1, 3, 5.0 / 3, 2,
         0.5},
        // Arriving at it: a = 0.5, b = 1.5, in = (1/3) * (1.5 * 2 + 0.5 * 1) = 7/6.
        {"tcb continuity in",
         {{0, 0, SpanShape::TCB}, {1, 1, SpanShape::TCB, 0, 0.5f}, {3, 3, SpanShape::TCB}}, 0.5f, 0, 1, 1,
         7.0 / 6, 0.5},
        // Explicit tangents without neighbours.
        {"hermite ends", {{0, 0, SpanShape::Hermite, 0, 0, 0, 0, 2}, {4, 1, SpanShape::Hermite, 0, 0, 0, -1}}, 2,
         0, 1, 2, -1, 0.5},
        // With neighbours the tangents scale by span / (span + neighbour span):
        // out = 2 * 4/8, in = -1 * 4/12.
        {"hermite neighbours",
         {{-4, 0}, {0, 0, SpanShape::Hermite, 0, 0, 0, 0, 2}, {4, 1, SpanShape::Hermite, 0, 0, 0, -1}, {12, 5}}, 2,
         0, 1, 1, -1.0 / 3, 0.5},
        {"bezier1d", {{0, 0, SpanShape::Bezier1D, 0, 0, 0, 0, 2}, {4, 1, SpanShape::Bezier1D, 0, 0, 0, -1}}, 3, 0,
         1, 2, -1, 0.75},
        {"alias 6", {{0, 0, SpanShape::HermiteAlias, 0, 0, 0, 0, 2}, {4, 1, SpanShape::HermiteAlias, 0, 0, 0, -1}},
         1, 0, 1, 2, -1, 0.25},
        // Linear keys as tangent sources for a Hermite end key: the chord without
        // neighbours; with a previous key at -2 (value -4): out = (2/4) * (0 - -4 + 2).
        {"linear start", {{0, 0, SpanShape::Linear}, {2, 2, SpanShape::Hermite, 0, 0, 0, 0}}, 1, 0, 2, 2, 0, 0.5},
        {"linear start with previous",
         {{-2, -4}, {0, 0, SpanShape::Linear}, {2, 2, SpanShape::Hermite, 0, 0, 0, 0}}, 1, 0, 2, 3, 0, 0.5},
        // A stepped start key gives no outgoing tangent.
        {"stepped start", {{0, 0, SpanShape::Stepped}, {2, 2, SpanShape::TCB}}, 1, 0, 2, 0, 2, 0.5},
    };
    for (const Case& c : cases) {
        Ref<Envelope> e = makeEnvelope(c.keys);
        EXPECT_NEAR(e->evaluate(c.time), hermiteReference(c.v0, c.v1, c.out, c.in, c.t), 1e-5) << c.name;
    }
}

TEST(Envelope, HermiteValuesWorkedByHand)
{
    // Chord tangents on 0 -> 1 at t = 0.5: h1*0 + h2*1 + h3*1 + h4*1 = 0.5 + 0.125 - 0.125.
    EXPECT_NEAR(makeEnvelope({{0, 0, SpanShape::TCB}, {1, 1, SpanShape::TCB}})->evaluate(0.5f), 0.5f, 1e-6f);
    // Outgoing 2, incoming -1 on 0 -> 1 at t = 0.5: 0.5 + 0.125 * 2 - 0.125 * -1 = 0.875.
    EXPECT_NEAR(makeEnvelope({{0, 0, SpanShape::Hermite, 0, 0, 0, 0, 2}, {4, 1, SpanShape::Hermite, 0, 0, 0, -1}})
                    ->evaluate(2),
                0.875f, 1e-6f);
}

TEST(Envelope, Bezier2DSolvesTheTimeCurve)
{
    // Handles a third of the span in time: the time curve is a straight line, u = t.
    // Values 0, 0, 1, 1 at u = 1/3: 3 * (2/3) * (1/9) + 1/27 = 7/27.
    Ref<Envelope> straight = makeEnvelope(
        {{0, 0, SpanShape::Bezier2D, 0, 0, 0, 0, 0, 1, 0}, {3, 1, SpanShape::Bezier2D, 0, 0, 0, -1, 0}});
    EXPECT_NEAR(straight->evaluate(1), 7.0f / 27, 1e-4f);
    EXPECT_NEAR(straight->evaluate(1.5f), 0.5f, 1e-4f);

    // A start key of another shape places its handle a third into the span and a third
    // of its outgoing tangent up: values 0, 1, 1, 1 at u = 1/3 give 19/27.
    Ref<Envelope> mixed = makeEnvelope(
        {{0, 0, SpanShape::Linear, 0, 0, 0, 0, 3}, {3, 1, SpanShape::Bezier2D, 0, 0, 0, -1, 0}});
    EXPECT_NEAR(mixed->evaluate(1), 19.0f / 27, 1e-4f);

    // Uneven handles bend the time curve (0, 2, 2.5, 3); values 2, 2.5, 0, 1.
    Ref<Envelope> bent = makeEnvelope(
        {{0, 2, SpanShape::Bezier2D, 0, 0, 0, 0, 0, 2, 0.5f}, {3, 1, SpanShape::Bezier2D, 0, 0, 0, -0.5f, -1}});
    for (float time : {0.3f, 1.5f, 2.7f}) {
        const double u = solveReference(0, 2, 2.5, 3, time);
        EXPECT_NEAR(bent->evaluate(time), deCasteljau(2, 2.5, 0, 1, u), 1e-3) << time;
    }
}

TEST(Envelope, Bezier2DSolveStopsOutsideTheSpan)
{
    // Before the first key with an unknown pre-behaviour the time curve never reaches
    // the time; the bounded solve ends at the span start.
    Ref<Envelope> e = makeEnvelope(
        {{0, 4, SpanShape::Bezier2D, 0, 0, 0, 0, 0, 1, 0}, {3, 1, SpanShape::Bezier2D, 0, 0, 0, -1, 0}}, 9);
    EXPECT_NEAR(e->evaluate(-5), 4.0f, 1e-4f);
}

TEST(Envelope, Bezier2DTangentsFeedNeighbouringHermiteSpans)
{
    // A Bezier2D key as start of a TCB-ended span: outgoing = 1.5 * 4 / 2 = 3 (value
    // offset per time offset, times the span). A near-zero time offset is clamped:
    // 0.5 * 4 * 100000.
    Ref<Envelope> e = makeEnvelope(
        {{0, 0, SpanShape::Bezier2D, 0, 0, 0, 0, 0, 2, 1.5f}, {4, 1, SpanShape::Hermite, 0, 0, 0, 0}});
    EXPECT_NEAR(e->evaluate(2), hermiteReference(0, 1, 3, 0, 0.5), 1e-5);
    Ref<Envelope> steep = makeEnvelope(
        {{0, 0, SpanShape::Bezier2D, 0, 0, 0, 0, 0, 0, 0.5f}, {4, 1, SpanShape::Hermite, 0, 0, 0, 0}});
    EXPECT_NEAR(steep->evaluate(2), hermiteReference(0, 1, 200000, 0, 0.5), 1.0);
}

// The span search starts where the previous evaluation ended; every result must be
// the one a fresh envelope (searching from its first key) gives.
TEST(Envelope, RememberedSpanGivesTheSameResultsAsAFreshSearch)
{
    std::vector<KeyRow> keys;
    uint32_t state = 12345;
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    float time = 0;
    for (int i = 0; i < 64; ++i) {
        time += (i % 7 == 3) ? 0.0f : float(next() % 100) / 25; // some equal times
        keys.push_back({time, float(next() % 200) / 10 - 10, int32_t(next() % 7), 0.1f, -0.2f, 0.3f, 0.5f, 1, 0.3f, 2});
    }
    Ref<Envelope> reused = makeEnvelope(keys, EnvelopeBehavior::Oscillate, EnvelopeBehavior::OffsetRepeat);
    std::vector<float> times;
    for (float t = -20; t < time + 20; t += 0.37f)
        times.push_back(t);
    for (float t = time + 20; t > -20; t -= 1.91f)
        times.push_back(t);
    for (int i = 0; i < 200; ++i)
        times.push_back(float(next() % 100000) / 100000 * (time + 40) - 20);
    // Just after a key, then exactly on it: the remembered span lies past equal-time keys.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        times.push_back(k->time + 0.01f);
        times.push_back(k->time);
    }
    times.push_back(std::numeric_limits<float>::quiet_NaN());
    times.push_back(3);
    for (float t : times) {
        Ref<Envelope> fresh = makeEnvelope(keys, EnvelopeBehavior::Oscillate, EnvelopeBehavior::OffsetRepeat);
        const float expected = fresh->evaluate(t), actual = reused->evaluate(t);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual)) << t;
        else
            EXPECT_EQ(actual, expected) << t;
    }
}
