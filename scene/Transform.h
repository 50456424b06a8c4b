// Transform: the placement record embedded in every node, and the rule that turns its
// parts (position, heading/pitch/bank, scale, pivot) into a local matrix. It does not
// walk trees; Node combines local matrices with the parent's world matrix.
#pragma once

#include "scene/Matrix.h"

#include <cstdint>

namespace TransformFlag {
constexpr int32_t Translation = 0x01;
constexpr int32_t Rotation = 0x02;
constexpr int32_t Scale = 0x04;
constexpr int32_t Pivot = 0x08;
constexpr int32_t Frozen = 0x10; // local and world are written by the owner and left alone
} // namespace TransformFlag

struct Transform {
    int32_t flags = 0;
    Vec3 position;
    Vec3 rotation; // heading, pitch, bank in radians
    Vec3 scale{1, 1, 1};
    Vec3 pivot;
    Matrix4 local;
    Vec3 worldPosition;
    Matrix4 world;
};

// The local matrix the flags ask for. The common combinations skip the parts they do
// not name; any other combination uses the full T * R * S * T(-pivot) product.
// Not meaningful for frozen transforms, whose matrices are never recomputed.
Matrix4 composeLocal(const Transform& transform);
