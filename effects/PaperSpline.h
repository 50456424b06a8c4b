// Paper splines: a flat ribbon laid along a curve, like a strip of paper cut along a
// path. The curve is sampled at evenly spaced parameter values; each sample gets a
// horizontal rung whose half-length is the ribbon's width there, and the rungs form one
// triangle strip. Where two consecutive rungs would cross (a tight turn), the inner end
// of the new rung stays at the previous one, so the strip never folds over itself.
// The ribbon lies flat: every normal points up; u runs across it, v is the curve
// parameter.
#pragma once

#include "scene/Matrix.h"
#include "scene/Object.h"

#include <cstdint>
#include <vector>

// The curve: the point at parameter t, and the ribbon's half-width there.
class PaperSplineFunctor {
public:
    virtual ~PaperSplineFunctor() = default;
    virtual Vec3 evaluate(float t, float& halfWidth) = 0;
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
};
