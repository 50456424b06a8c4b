// WormGeometry: the CPU side of a worm (a closed tube swept along a curve). It holds the
// curve functor, the cross-section parameters and the sampled profile, and writes the
// tube's vertices and triangle indices into memory the caller provides (a mapped GPU
// buffer, or any array). Buffers, meshes and drawing belong to Worm (Worm.h).
//
// The tube: `n` rings sampled backwards in time from the head, each a copy of the
// profile placed in a moving frame, then a flat cap over each end with a centre vertex.
// Vertices: n * sides + 2 * (sides + 1). Indices: 6 * sides * n (a triangle list).
#pragma once

#include "scene/Matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

// The curve a tube follows. `evaluate` returns the point at a time value and writes a
// thickness factor that scales the cross-section there.
class WormFunctor {
public:
    virtual ~WormFunctor() = default;
    virtual Vec3 evaluate(float time, float& thickness) = 0;
};

// 32 bytes: "POSITION" at 0, "NORMAL" at 12, "TEXCOORD" at 24.
struct WormVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(WormVertex) == 32, "worm vertices are 32 bytes");

// A profile point (x, y) with its outward 2D normal (nx, ny).
struct ProfilePoint {
    float x = 0, y = 0, nx = 0, ny = 0;
};

class WormGeometry {
public:
    // Takes ownership, destroying the functor held before.
    void setFunctor(std::unique_ptr<WormFunctor> newFunctor) { functor = std::move(newFunctor); }

    // maxLength is stored and maxSegments derived from it; the profile is rebuilt from
    // the current shape parameters and sides.
    void prepare(float newMaxLength);
    // `sides` points of the superformula cross-section; the last one repeats the first.
    void buildProfile();

    // Index and vertex capacity for maxSegments rings, and the index size that fits it
    // (2 bytes up to 65535 indices, 4 beyond).
    int32_t indexCapacity() const;
    int32_t vertexCapacity() const;
    int32_t indexElementSize() const { return indexCapacity() <= 65535 ? 2 : 4; }

    // Rings for a tube of `length` (clamped to maxLength, in place): fewer than 2 means
    // there is nothing to draw (so is a profile of fewer than two points).
    int32_t ringCount(float& length) const;
    // Writes the n rings and both caps, head at `time`, rings `length / n` apart; needs
    // a functor and n >= 2. Returns the vertex count.
    int32_t writeVertices(WormVertex* out, int32_t n, float length, float time);
    // Writes the triangle list for n rings with 2- or 4-byte indices; returns the count.
    int32_t writeIndices(void* out, int32_t elementSize, int32_t n) const;

    std::vector<ProfilePoint> profile;
    std::vector<WormVertex> capVertices; // first and last ring, normals replaced by the tangent
    std::unique_ptr<WormFunctor> functor;
    float uRepeat = 1; // texture repeats around the tube
    float vRepeat = 4; // texture repeats along the tube
    float shapeA = 1, shapeB = 1, shapeM = 1, shapeN1 = 1, shapeN2 = 1, shapeN3 = 1;
    float profileScale = 1;
    int32_t sides = 8; // at least 2: the last profile point repeats the first
    int32_t segmentsPerUnit = 4;
    float maxLength = 1;
    int32_t maxSegments = 0; // ring capacity, set by prepare

private:
    Vec3 sample(float time, float& thickness);
    void writeCap(WormVertex* out, const WormVertex* ring, bool reversed, const Vec3& normal) const;
};
