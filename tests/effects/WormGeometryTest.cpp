/*
 * Checks the tube built around a path on the CPU: its cross-section profile, buffer capacities,
 * rings, end caps, texture coordinates and triangle winding. A functor supplies points along the
 * path, prepare fixes the capacity, ringCount turns a length into rings, and the two writers fill
 * buffers that the caller has sized. Most tests go through two helpers that run these steps in the
 * required order. The expected values follow from simple curves, and the last test uses curves
 * that give the rings no clear orientation.
 */
#include "effects/VectorMath.h"
#include "effects/WormGeometry.h"
#include "scene/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Wraps any callable as a path with constant thickness, so each test can state its curve in one
// line.
struct CurveFunctor : WormFunctor {
    explicit CurveFunctor(std::function<Vec3(float)> curve, float thickness = 1)
        : curve(std::move(curve)), thickness(thickness) {}
    Vec3 evaluate(float time, float& out) override
    {
        out = thickness;
        return curve(time);
    }
    std::function<Vec3(float)> curve;
    float thickness;
};

// A straight path along +x, one unit per beat, 5 units off the origin so the frame is
// well defined: the head at `time` is (time, 0, 5) and the tail lies towards -x.
Vec3 straight(float t) { return {t, 0, 5}; }

// The generic worm's settings: 9 sides, 8 rings per unit.
std::unique_ptr<WormGeometry> wormAlong(std::function<Vec3(float)> curve, float maxLength, float thickness = 1)
{
    auto worm = std::make_unique<WormGeometry>();
    worm->sides = 9;
    worm->segmentsPerUnit = 8;
    worm->vRepeat = 8;
    worm->setFunctor(std::make_unique<CurveFunctor>(std::move(curve), thickness));
    // Comes after the settings because the capacity is derived from segmentsPerUnit: 8 per unit
    // and length 4 give 32 segments.
    worm->prepare(maxLength);
    return worm;
}

// Holds indices as 32-bit values whatever width the worm would choose for itself, so the checks
// need only one type.
struct Tube {
    std::vector<WormVertex> vertices;
    std::vector<uint32_t> indices;
};

Tube build(WormGeometry& worm, float length, float time)
{
    Tube tube;
    // ringCount takes the length by reference and shortens it to the capacity, so it must run
    // before writeVertices, which gets the same variable.
    int32_t n = worm.ringCount(length);
    // The writers take bare pointers and return how much they wrote. Both vectors are therefore
    // first sized to full capacity and then shrunk to the returned counts, which keeps the written
    // elements.
    tube.vertices.resize(static_cast<size_t>(worm.vertexCapacity()));
    tube.indices.resize(static_cast<size_t>(worm.indexCapacity()));
    tube.vertices.resize(static_cast<size_t>(worm.writeVertices(tube.vertices.data(), n, length, time)));
    tube.indices.resize(static_cast<size_t>(worm.writeIndices(tube.indices.data(), 4, n)));
    return tube;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

TEST(WormGeometry, Defaults)
{
    WormGeometry worm;
    EXPECT_EQ(worm.uRepeat, 1.0f);
    EXPECT_EQ(worm.vRepeat, 4.0f);
    EXPECT_EQ(worm.shapeN1, 1.0f);
    EXPECT_EQ(worm.profileScale, 1.0f);
    EXPECT_EQ(worm.sides, 8);
    EXPECT_EQ(worm.segmentsPerUnit, 4);
    EXPECT_EQ(worm.maxLength, 1.0f);
    EXPECT_FALSE(worm.functor);
}

TEST(WormGeometry, CapacityAndIndexSize)
{
    struct Case {
        int32_t sides, segmentsPerUnit;
        float maxLength;
        int32_t maxSegments, indices, vertices, elementSize;
    };
    // Vertex capacity is (segments + 2) * sides + 2, where the two extra rings and two points
    // belong to the caps. A negative length gives 0 segments but still room for the caps: 20
    // vertices and 30 indices for 9 sides.
    const Case cases[] = {
        {9, 8, 12.5f, 100, 9 * 603 + 3, 102 * 9 + 2, 2},
        {4, 1, 2730.0f, 2730, 65535, 2732 * 4 + 2, 2}, // exactly the largest 16-bit count
        {4, 1, 2731.0f, 2731, 65559, 2733 * 4 + 2, 4},
        {24, 9, 100.0f, 900, 24 * 5403 + 3, 902 * 24 + 2, 4},
        {9, 8, -1.0f, 0, 9 * 3 + 3, 2 * 9 + 2, 2},
    };
    for (const Case& c : cases) {
        WormGeometry worm;
        worm.sides = c.sides;
        worm.segmentsPerUnit = c.segmentsPerUnit;
        worm.prepare(c.maxLength);
        EXPECT_EQ(worm.maxSegments, c.maxSegments);
        EXPECT_EQ(worm.indexCapacity(), c.indices);
        EXPECT_EQ(worm.vertexCapacity(), c.vertices);
        // The width follows from the number of indices, not from the largest vertex number: 2731
        // segments need only 10934 vertices, yet their 65559 indices select four bytes.
        EXPECT_EQ(worm.indexElementSize(), c.elementSize) << c.indices << " indices";
    }
}

TEST(WormGeometry, RingCountClampsToCapacity)
{
    auto worm = wormAlong(straight, 2.0f); // 16 rings at most
    struct Case {
        float length;
        int32_t rings;
        float clampedLength;
    };
    // Rings are the length times 8, rounded down: 0.2 gives 1.6 and so one ring. Length 7 is cut
    // to 2 along with its ring count, but -3 gives no rings and stays as it is.
    const Case cases[] = {
        {0.0f, 0, 0.0f}, {0.2f, 1, 0.2f}, {0.25f, 2, 0.25f}, {1.0f, 8, 1.0f},
        {2.0f, 16, 2.0f}, {7.0f, 16, 2.0f}, {-3.0f, 0, -3.0f},
    };
    for (const Case& c : cases) {
        float length = c.length;
        EXPECT_EQ(worm->ringCount(length), c.rings) << "length " << c.length;
        EXPECT_EQ(length, c.clampedLength);
    }
}

TEST(WormGeometry, UnitSuperformulaProfileIsNotACircle)
{
    // With every shape parameter 1 the radius is 1 / (|cos(phi/4)| + |sin(phi/4)|).
    WormGeometry worm;
    worm.sides = 9;
    worm.profileScale = 2.0f;
    worm.buildProfile();
    ASSERT_EQ(worm.profile.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        // Nine points span eight steps, so the last angle is a full turn. There phi / 4 is a
        // quarter turn, where the radius is again 2, and the outline closes on point 0.
        float phi = static_cast<float>(i) * 2 * pi / 8;
        float radius = 2.0f / (std::fabs(std::cos(phi / 4)) + std::fabs(std::sin(phi / 4)));
        EXPECT_NEAR(worm.profile[i].x, radius * std::cos(phi), 1e-5f) << "point " << i;
        EXPECT_NEAR(worm.profile[i].y, radius * std::sin(phi), 1e-5f) << "point " << i;
    }
    EXPECT_NEAR(worm.profile[0].x, 2.0f, 1e-6f);
    // Halfway round, phi / 4 is 45 degrees and the two terms add up to the square root of 2, so
    // the radius drops from 2 to about 1.41.
    EXPECT_NEAR(worm.profile[4].x, -2.0f / std::sqrt(2.0f), 1e-5f);

    // The last point closes the loop: the position of point 0 and exactly its normal.
    EXPECT_NEAR(worm.profile[8].x, worm.profile[0].x, 1e-5f);
    EXPECT_NEAR(worm.profile[8].y, worm.profile[0].y, 1e-5f);
    // The outline has a corner where it closes, so normals computed from either side would differ.
    // Sharing one exact normal keeps the shading continuous across the seam.
    EXPECT_EQ(worm.profile[8].nx, worm.profile[0].nx);
    EXPECT_EQ(worm.profile[8].ny, worm.profile[0].ny);
    for (const ProfilePoint& p : worm.profile) {
        EXPECT_NEAR(p.nx * p.nx + p.ny * p.ny, 1.0f, 1e-5f);
        EXPECT_GT(p.nx * p.x + p.ny * p.y, 0.0f); // outwards
    }
}

TEST(WormGeometry, SuperformulaParametersShapeTheProfile)
{
    // m = 4, n1 = n2 = n3 = 2 with a = b = 1 is the unit circle.
    WormGeometry worm;
    // Thirteen points make twelve steps of 30 degrees. With m = 4 the inner angle is phi itself,
    // and cosine squared plus sine squared keeps the radius at 1.
    worm.sides = 13;
    worm.shapeM = 4;
    worm.shapeN1 = worm.shapeN2 = worm.shapeN3 = 2;
    worm.buildProfile();
    for (const ProfilePoint& p : worm.profile)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-5f);
}

TEST(WormGeometry, CountsForTheGenericWorm)
{
    auto worm = wormAlong(straight, 4.0f);
    Tube tube = build(*worm, 0.25f, 3.0f); // 8 rings per unit: n = 2
    EXPECT_EQ(tube.vertices.size(), 38u);
    EXPECT_EQ(tube.indices.size(), 108u);
    // Indices must stay inside the 38 vertices written. The buffer has room for more, so a larger
    // index would draw whatever was left there.
    for (uint32_t index : tube.indices)
        EXPECT_LT(index, 38u);
}

TEST(WormGeometry, StraightTubeRingsCapsAndTextureCoordinates)
{
    auto worm = wormAlong(straight, 4.0f, 0.5f);
    const float time = 3.0f; // 8 rings, 1/8 apart
    Tube tube = build(*worm, 1.0f, time);
    const int S = 9, n = 8;
    ASSERT_EQ(tube.vertices.size(), size_t(n * S + 2 * (S + 1)));

    for (int j = 0; j < n; ++j) {
        // Rings start at the head and go back in time by 1/8, so ring 7 sits at 3 - 0.875 = 2.125.
        float tj = time - j * 0.125f;
        for (int i = 0; i < S; ++i) {
            const WormVertex& v = tube.vertices[j * S + i];
            SCOPED_TRACE(testing::Message() << "ring " << j << " point " << i);
            // Each ring lies across the path at its sample, scaled by the thickness.
            EXPECT_NEAR(v.position.x, tj, 1e-5f);
            const ProfilePoint& p = worm->profile[i];
            float offset = std::hypot(v.position.y, v.position.z - 5);
            EXPECT_NEAR(offset, 0.5f * std::hypot(p.x, p.y), 1e-5f);
            EXPECT_NEAR(v.normal.x, 0.0f, 1e-5f);
            EXPECT_NEAR(length(v.normal), 1.0f, 1e-5f);
            EXPECT_FLOAT_EQ(v.u, i / 8.0f);
            // v grows with distance from the head and is scaled by the capacity, not by the length
            // drawn: ring 7 gets 0.875 * 8 / 31, about 0.226. A growing worm therefore does not
            // stretch its texture.
            EXPECT_FLOAT_EQ(v.v, (time - tj) * 8 / (worm->maxSegments - 1));
        }
        // The seam: the last profile point repeats the first with u = uRepeat.
        const WormVertex& first = tube.vertices[j * S];
        const WormVertex& last = tube.vertices[j * S + S - 1];
        EXPECT_NEAR(length(last.position - first.position), 0.0f, 1e-5f);
        EXPECT_EQ(last.normal, first.normal);
        EXPECT_EQ(last.u, worm->uRepeat);
    }

    // Head cap: ring 0 reversed, facing forwards (+x); tail cap: ring n-1, facing back.
    const int head = n * S, tail = head + S + 1;
    for (int k = 0; k < S; ++k) {
        EXPECT_EQ(tube.vertices[head + k].position, tube.vertices[S - 1 - k].position);
        EXPECT_EQ(tube.vertices[head + k].u, tube.vertices[S - 1 - k].u);
        EXPECT_NEAR(tube.vertices[head + k].normal.x, 1.0f, 1e-5f);
        EXPECT_EQ(tube.vertices[tail + k].position, tube.vertices[(n - 1) * S + k].position);
        EXPECT_NEAR(tube.vertices[tail + k].normal.x, -1.0f, 1e-5f);
    }
    Vec3 mean;
    for (int k = 0; k < S; ++k)
        mean += tube.vertices[k].position;
    // The centre is the mean of all nine rim points, with the seam position counted twice, so it
    // need not lie on the path itself.
    mean = mean * (1.0f / S);
    EXPECT_NEAR(length(tube.vertices[head + S].position - mean), 0.0f, 1e-5f);
    EXPECT_NEAR(tube.vertices[head + S].u, 0.5f, 1e-6f); // mean of 0, 1/8 ... 1
    EXPECT_NEAR(tube.vertices[tail + S].position.x, time - 7 * 0.125f, 1e-5f);
}

TEST(WormGeometry, EveryTriangleFacesOutwards)
{
    // Counter-clockwise seen from outside: each triangle's winding normal agrees with
    // its vertex normals, for the body and both caps, on a bending path.
    auto worm = wormAlong([](float t) { return Vec3{3 * std::cos(t), 0.5f * t, 3 * std::sin(t)}; }, 4.0f);
    Tube tube = build(*worm, 3.0f, 5.0f);
    ASSERT_EQ(tube.indices.size(), size_t(6 * 9 * 24));
    int facing = 0;
    for (size_t t = 0; t < tube.indices.size(); t += 3) {
        const WormVertex& a = tube.vertices[tube.indices[t]];
        const WormVertex& b = tube.vertices[tube.indices[t + 1]];
        const WormVertex& c = tube.vertices[tube.indices[t + 2]];
        Vec3 winding = cross(b.position - a.position, c.position - a.position);
        // The profile repeats its first point, so the strip joining the last point to the first
        // has no area and its winding has no direction to test.
        if (length(winding) < 1e-6f)
            continue; // the zero-area seam
        Vec3 normals = a.normal + b.normal + c.normal;
        EXPECT_GT(dot(winding, normals), 0.0f) << "triangle " << t / 3;
        ++facing;
    }
    // All but the seam: two triangles per ring gap and one per cap have zero area.
    EXPECT_EQ(facing, 2 * 9 * 23 + 2 * 9 - (2 * 23 + 2));
}

TEST(WormGeometry, SixteenAndThirtyTwoBitIndicesAgree)
{
    auto worm = wormAlong(straight, 4.0f);
    float length = 1.0f;
    int32_t n = worm->ringCount(length);
    std::vector<uint16_t> narrow(static_cast<size_t>(worm->indexCapacity()));
    std::vector<uint32_t> wide(static_cast<size_t>(worm->indexCapacity()));
    // The same eight rings are written at both widths, and equal counts are required first so that
    // the loop compares only elements both calls wrote.
    int32_t count = worm->writeIndices(narrow.data(), 2, n);
    ASSERT_EQ(worm->writeIndices(wide.data(), 4, n), count);
    for (int32_t i = 0; i < count; ++i)
        ASSERT_EQ(narrow[i], wide[i]);
}

TEST(WormGeometry, DegenerateFramesStayFinite)
{
    struct Case {
        const char* what;
        std::function<Vec3(float)> curve;
    };
    // Each curve takes away something needed to orient a ring: position parallel to travel, no
    // travel, or no distance from the origin. The last one stops at beat 2, so its 16 rings, from
    // beat 3 back to 1.125, cover both standing and moving.
    const Case cases[] = {
        {"head moving along the line through the origin", [](float t) { return Vec3{t, 0, 0}; }},
        {"standing still", [](float) { return Vec3{1, 2, 3}; }},
        {"at the origin", [](float) { return Vec3{}; }},
        {"pausing halfway", [](float t) { return Vec3{t < 2 ? t : 2.0f, 1, 1}; }},
    };
    for (const Case& c : cases) {
        auto worm = wormAlong(c.curve, 4.0f);
        Tube tube = build(*worm, 2.0f, 3.0f);
        // Without vertices the loop below would pass without checking anything.
        ASSERT_FALSE(tube.vertices.empty());
        for (const WormVertex& v : tube.vertices) {
            ASSERT_TRUE(finite(v.position)) << c.what;
            ASSERT_TRUE(finite(v.normal)) << c.what;
        }
    }
}
