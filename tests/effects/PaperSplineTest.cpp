/*
 * Checks the ribbon strips that buildRibbon lays along a curve, and the petal and branch functors
 * that supply such curves. buildRibbon asks a functor for a centre point and half-width at each
 * sample and returns two vertices per sample, left then right, so rung j sits at indices 2j and 2j
 * + 1. CurveFunctor wraps plain lambdas and counts its evaluations, which lets the tests see how
 * often the curve was sampled. The cases go from a straight line through start orientation,
 * refused sample counts and tapering to a tight turn and a curve that stands still.
 */
#include "effects/PaperSpline.h"
#include "effects/VectorMath.h"
#include "scene/Scalar.h"
#include "tests/support/Envelopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct CurveFunctor : PaperSplineFunctor {
    CurveFunctor(std::function<Vec3(float)> curve, std::function<float(float)> width)
        : curve(std::move(curve)), width(std::move(width)) {}
    Vec3 evaluate(float t, float& halfWidth) override
    {
        // Counted so that tests can tell a refused ribbon, which must not evaluate the curve at
        // all, from one that was sampled.
        ++calls;
        halfWidth = width(t);
        return curve(t);
    }
    std::function<Vec3(float)> curve;
    std::function<float(float)> width;
    int calls = 0;
};

float constantWidth(float) { return 0.5f; }

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Whether the open segments a0-a1 and b0-b1 cross in the horizontal plane (touching at
// an end point does not count).
bool properlyCross(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1)
{
    // The sign tells on which side of the line p-q the point r lies in the x-z plane; y is
    // ignored. Two segments cross when each has its end points on opposite sides of the other.
    auto side = [](const Vec3& p, const Vec3& q, const Vec3& r) {
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    float d1 = side(a0, a1, b0), d2 = side(a0, a1, b1), d3 = side(b0, b1, a0), d4 = side(b0, b1, a1);
    // Side values within this margin count as touching, so rungs that share a held end point are
    // not reported as crossing.
    const float e = 1e-6f;
    return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
}

} // namespace

TEST(PaperSpline, StraightRibbonAlongX)
{
    CurveFunctor f([](float t) { return Vec3{t, 0, 0}; }, constantWidth);
    // The arguments are end, functor, start and count. Eight samples over [1, 3] fall at 1, 1.25
    // and so on up to 2.75; the end itself is not sampled.
    std::vector<RibbonVertex> strip = PaperSpline::buildRibbon(3.0f, f, 1.0f, 8); // samples 1/4 apart
    ASSERT_EQ(strip.size(), 16u);
    for (int j = 0; j < 8; ++j) {
        float t = 1.0f + j * 0.25f;
        const RibbonVertex& left = strip[2 * j];
        const RibbonVertex& right = strip[2 * j + 1];
        SCOPED_TRACE(testing::Message() << "sample " << j);
        // The tangent (1, 0, 0) gives the side (0, 0, -1), and the left vertex lies against the
        // side, hence at z = +0.5.
        expectVec(left.position, {t, 0, 0.5f});
        expectVec(right.position, {t, 0, -0.5f});
        EXPECT_EQ(left.normal, (Vec3{0, 1, 0}));
        EXPECT_EQ(right.normal, (Vec3{0, 1, 0}));
        EXPECT_EQ(left.u, 0.0f);
        EXPECT_EQ(right.u, 1.0f);
        EXPECT_FLOAT_EQ(left.v, t);
        EXPECT_FLOAT_EQ(right.v, t);
    }
    EXPECT_EQ(f.calls, 8 + 2); // the samples, and two for the start frame
}

TEST(PaperSpline, FirstRungFollowsTheStartFrame)
{
    // The start frame's side decides the first rung's orientation; from the second sample
    // on the side is always (T.z, 0, -T.x).
    struct Case {
        const char* what;
        float y, z;
        // Offset of the first left vertex from the curve point at t = 1; the half-width is 0.5, so
        // only its sign differs between cases.
        Vec3 firstLeftOffset;
    };
    const Case cases[] = {
        {"frame along the path: vertical fallback", 0, 0, {0, 0, 0.5f}},
        {"path beside the origin, side up", 0, -5, {0, 0, 0.5f}},
        {"path beside the origin, side down: the first rung is flipped", 0, 5, {0, 0, -0.5f}},
        {"side without a vertical component: the later side is used", 5, 0, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        CurveFunctor f([&c](float t) { return Vec3{t, c.y, c.z}; }, constantWidth);
        std::vector<RibbonVertex> strip = PaperSpline::buildRibbon(3.0f, f, 1.0f, 8);
        ASSERT_EQ(strip.size(), 16u);
        SCOPED_TRACE(c.what);
        expectVec(strip[0].position - Vec3{1, c.y, c.z}, c.firstLeftOffset);
        // Vertex 2 is the left end of the second rung, at t = 1.25, which has the same orientation
        // whatever the start frame was.
        expectVec(strip[2].position - Vec3{1.25f, c.y, c.z}, {0, 0, 0.5f});
    }
}

TEST(PaperSpline, TooFewSamplesGiveNoRibbon)
{
    struct Case {
        float tEnd, tStart;
        int32_t n;
        size_t vertices;
    };
    // A ribbon needs count * range to reach 2, so even one sample builds over a range of 2. The
    // product is not enough by itself: -100 over a range of -1 gives +100, yet a backwards range
    // must yield nothing.
    const Case cases[] = {
        {1.15f, 1.0f, 10, 0},  // n * range = 1.5
        {1.05f, 1.0f, 10, 0},  // 0.5
        {1.0f, 1.0f, 100, 0},  // empty range
        {0.0f, 1.0f, 100, 0},  // backwards
        {0.0f, 1.0f, -100, 0}, // backwards with a negative count
        {1.0f, 0.0f, 0, 0},
        {1.2f, 1.0f, 10, 20}, // exactly 2: builds
        {2.0f, 0.0f, 1, 2},   // one sample
    };
    for (const Case& c : cases) {
        CurveFunctor f([](float t) { return Vec3{t, 0, 0}; }, constantWidth);
        EXPECT_EQ(PaperSpline::buildRibbon(c.tEnd, f, c.tStart, c.n).size(), c.vertices)
            << c.tStart << " .. " << c.tEnd << " n " << c.n;
        if (c.vertices == 0) {
            EXPECT_EQ(f.calls, 0);
        }
    }
}

TEST(PaperSpline, PetalFunctorFollowsXAndZAtItsHeight)
{
    // Each envelope is given as beat, value, beat, value. At beat 5 the first gives x = 10 and the
    // third z = 0. The second would give 150 there, but y must be the fixed height 1.5.
    PetalSplineFunctor petal(linearEnvelope(0, 0, 10, 20), linearEnvelope(0, 100, 10, 200),
                             linearEnvelope(0, 5, 10, -5), 0.3f, 1.5f);
    float width = 0;
    expectVec(petal.evaluate(5.0f, width), {10, 1.5f, 0});
    EXPECT_EQ(width, 0.3f);
}

TEST(PaperSpline, BranchRibbonEndsInAPoint)
{
    // Half-width 0.8 at the x envelope's first key (beat 2), 0 at its last (beat 6).
    BranchSplineFunctor branch(linearEnvelope(2, 0, 6, 8), nullptr, linearEnvelope(2, 1, 6, 1), 0.8f);
    float width = 0;
    // Beat 4 is halfway between the keys at 2 and 6, so x is 4 and the half-width is 0.8 * (6 - 4)
    // / (6 - 2) = 0.4.
    expectVec(branch.evaluate(4.0f, width), {4, -0.1f, 1});
    EXPECT_FLOAT_EQ(width, 0.4f);
    branch.evaluate(6.0f, width);
    EXPECT_FLOAT_EQ(width, 0.0f);

    std::vector<RibbonVertex> strip = PaperSpline::buildRibbon(6.0f, branch, 2.0f, 64);
    ASSERT_EQ(strip.size(), 128u);
    // Starts above the widest possible rung, 2 * 0.8, so the first comparison passes and each
    // later rung must be strictly narrower.
    float previousWidth = 2 * 0.8f + 1;
    for (size_t j = 1; j < 64; ++j) {
        float rung = length(strip[2 * j].position - strip[2 * j + 1].position);
        EXPECT_LT(rung, previousWidth);
        previousWidth = rung;
    }
    // 64 samples over 4 beats are 1/16 beat apart, so the last has a half-width of 0.8 * (1/16) /
    // 4 = 0.0125 and a rung of 0.025.
    EXPECT_NEAR(previousWidth, 2 * 0.8f / 64, 1e-4f); // the last sample lies one step before beat 6
}

TEST(PaperSpline, BranchOverKeysWithoutSpanKeepsItsWidth)
{
    // Both keys lie on beat 3, so the taper has a span of zero to divide by; the second branch has
    // no keys at all.
    BranchSplineFunctor single(linearEnvelope(3, 1, 3, 1), nullptr, nullptr, 0.5f);
    BranchSplineFunctor empty(Ref<Envelope>(new Envelope), nullptr, nullptr, 0.5f);
    for (BranchSplineFunctor* branch : {&single, &empty}) {
        float width = 0;
        Vec3 p = branch->evaluate(7.0f, width);
        EXPECT_EQ(width, 0.5f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    }
}

TEST(PaperSpline, HairpinTurnNeverFoldsOver)
{
    // Along +x, a half circle of radius 0.3 (much less than the half-width 1), then back
    // along -x.
    auto hairpin = [](float t) {
        // The three pieces meet at (0, 0, 0) for t = 0 and at (0, 0, 0.6) for t = 1, so the path
        // has no jump that could itself cause a fold.
        if (t < 0)
            return Vec3{t, 0, 0};
        if (t < 1)
            return Vec3{0.3f * std::sin(pi * t), 0, 0.3f - 0.3f * std::cos(pi * t)};
        return Vec3{-(t - 1), 0, 0.6f};
    };
    CurveFunctor f(hairpin, [](float) { return 1.0f; });
    std::vector<RibbonVertex> strip = PaperSpline::buildRibbon(3.0f, f, -2.0f, 100);
    ASSERT_EQ(strip.size(), 200u);

    int held = 0;
    for (size_t j = 1; j < 100; ++j) {
        const RibbonVertex* before = &strip[2 * j - 2];
        const RibbonVertex* now = &strip[2 * j];
        EXPECT_FALSE(properlyCross(before[0].position, before[1].position, now[0].position, now[1].position))
            << "rungs " << j - 1 << " and " << j;
        for (int end = 0; end < 2; ++end) {
            // An end that would move backwards stays exactly where the previous rung had it, so
            // exact equality identifies a held vertex.
            if (now[end].position == before[end].position) {
                ++held;
                EXPECT_EQ(now[end].v, before[end].v); // with its earlier texture coordinate
            }
        }
    }
    // Guards the test itself: if no vertex were held, the curve would not have exercised the fold
    // handling.
    EXPECT_GT(held, 0); // the inner side of the turn stood still
    for (const RibbonVertex& v : strip)
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.z));
}

TEST(PaperSpline, StandingCurveStaysFinite)
{
    // All samples coincide, so the tangent has zero length and normalising it carelessly would
    // produce NaN positions.
    CurveFunctor f([](float) { return Vec3{1, 2, 3}; }, constantWidth);
    std::vector<RibbonVertex> strip = PaperSpline::buildRibbon(1.0f, f, 0.0f, 4);
    ASSERT_EQ(strip.size(), 8u);
    for (const RibbonVertex& v : strip)
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
}
