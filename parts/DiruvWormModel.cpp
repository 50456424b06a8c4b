/*
 * Turns path noise into tube thickness: the absolute value folds negative noise outward, so -0.25
 * and 0.25 both give 5.
 */
#include "parts/DiruvWormModel.h"

#include <cmath>

float diruvThickness(float t)
{
    return std::fabs(16.0f * pathNoise(t)) + 1.0f;
}

Vec3 DiruvWormModel::EnvelopeFunctor::evaluate(float time, float& thickness)
{
    thickness = diruvThickness(time);
    return point(time);
}

DiruvWormModel::DiruvWormModel(const ChannelArray& channels, float thickness)
    : PathTube(channels, std::make_unique<EnvelopeFunctor>(channels), WormSettings{9, 8, 1, 128, thickness})
{
}
