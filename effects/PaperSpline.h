// Paper splines: a flat ribbon laid along a curve, like a strip of paper cut along a
// path. The curve is sampled at evenly spaced parameter values; each sample gets a
// horizontal rung whose half-length is the ribbon's width there, and the rungs form one
// triangle strip. Where two consecutive rungs would cross (a tight turn), the inner end
// of the new rung stays at the previous one, so the strip never folds over itself.
// The ribbon lies flat: every normal points up; u runs across it, v is the curve
// parameter.
#pragma once

#include "anim/Envelope.h"
#include "assets/Mesh.h"
#include "scene/Matrix.h"
#include "scene/Object.h"

#include <cstdint>
#include <utility>
#include <vector>

// The curve: the point at parameter t, and the ribbon's half-width there.
class PaperSplineFunctor {
public:
    virtual ~PaperSplineFunctor() = default;
    virtual Vec3 evaluate(float t, float& halfWidth) = 0;
};

// A ribbon at a constant height over the x and z envelopes of a scene item, with a
// constant half-width. The y envelope is held but not used.
class PetalSplineFunctor : public PaperSplineFunctor {
public:
    PetalSplineFunctor(Ref<Envelope> x, Ref<Envelope> y, Ref<Envelope> z, float halfWidth, float height)
        : x(std::move(x)), y(std::move(y)), z(std::move(z)), halfWidth(halfWidth), height(height) {}
    Vec3 evaluate(float t, float& width) override;

    Ref<Envelope> x, y, z;
    float halfWidth;
    float height;
};

// A ribbon at height -0.1 over the x and z envelopes whose half-width narrows linearly
// from w0 at the x envelope's first key to 0 at its last key.
class BranchSplineFunctor : public PaperSplineFunctor {
public:
    BranchSplineFunctor(Ref<Envelope> x, Ref<Envelope> y, Ref<Envelope> z, float startHalfWidth);
    Vec3 evaluate(float t, float& width) override;

    Ref<Envelope> x, y, z;
    float startHalfWidth; // w0
    float startTime;      // t0: the x envelope's first key
    float endTime;        // t1: its last key
    float taperRate;      // w0 / (t1 - t0); 0 when the keys span no time
};

// 32 bytes: "POSITION" at 0, "NORMAL" at 12, "TEXCOORD" at 24.
struct RibbonVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(RibbonVertex) == 32, "ribbon vertices are 32 bytes");

class PaperSpline : public Object {
public:
    // The ribbon's 2n strip vertices (left end first at each sample) for the samples
    // tStart + j * (tEnd - tStart) / n, j = 0 ... n - 1. Empty when
    // (int)(n * (tEnd - tStart)) < 2 or n is not positive.
    static std::vector<RibbonVertex> buildRibbon(float tEnd, PaperSplineFunctor& f, float tStart, int32_t n);
    // The ribbon as a static mesh: its vertices, the indices 0 ... 2n - 1 (16-bit when
    // they fit) and one triangle-strip bin. Empty, with no GL object made, when
    // buildRibbon gives nothing.
    static Ref<Mesh> buildMesh(float tEnd, PaperSplineFunctor& f, float tStart, int32_t n);
};
