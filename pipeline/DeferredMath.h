// The arithmetic of the deferred frame, apart from any GL: the 48-byte vertex each light
// becomes, the table that groups sorted lights by type, the projection coefficients the
// light programs rebuild eye-space positions with, the choice of composite program, and
// the matrices of shadow maps and full-screen passes. DeferredScene drives the passes.
#pragma once

#include "scene/Light.h"
#include "scene/Matrix.h"
#include "scene/Transform.h"

#include <array>
#include <cstdint>
#include <vector>

// One light as the light programs read it: POSITION, NORMAL, COLOR, TEXCOORD.
struct LightVertex {
    Vec3 position;   // eye space; for a directional light its normalised direction
    Vec3 parameters; // per type, see lightVertex
    Vec3 color;      // colour * intensity
    Vec3 axis;       // eye-space light axis (spot, linear, projective), else zero
};
static_assert(sizeof(LightVertex) == 48, "the light programs read 48-byte vertices");

constexpr int32_t lightTypeCount = 8;
// Entry k: index of the first light whose type is >= k; entry 8: the number of lights.
// The lights of type k are [entry k, entry k + 1).
using LightStartTable = std::array<int32_t, lightTypeCount + 1>;

// Orders lights by kind, ascending (lights of one type keep their scene order).
void sortLightsByKind(std::vector<Ref<Light>>& lights);
// The start table of lights already sorted by kind.
LightStartTable lightStartTable(const std::vector<Ref<Light>>& sortedLights);

// The normal matrix of a view: the inverse transpose of its upper 3x3.
Matrix3 viewNormalMatrix(const Matrix4& view);
// The light's vertex for this view. Parameters: directional (0, 0, 1); point, area,
// cube, projective (range, range, range); spot (its two shader values, range); linear
// (its two shader values, 0); ambient zero. The colour is zero while the light or one of
// its ancestors is disabled.
LightVertex lightVertex(const Light& light, const Matrix4& view, const Matrix3& viewNormal);

// Elements 0, 5, 11, 14 and 15 of the inverse projection: with them a light program turns
// a screen position and depth back into an eye-space position.
std::array<float, 5> projectionCoefficients(const Matrix4& projection);

// 0..7: +1 with ambient occlusion, +2 with a glow input (streaks, blur or glow), +4 with
// depth of field.
int32_t compositeIndexFor(bool ssao, bool dof, bool streaks, bool blur, bool glow);
// "blit", "blit_ssao", "blit_glow", ... "blit_dof_glow_ssao" by composite index.
const char* compositeProgramName(int32_t index);

// A shadow-casting light's view: rotation of its own transform times T(-position).
Matrix4 shadowLightView(const Transform& light);
// The box a directional light's shadow covers: `extent` wide and high, `far` deep on
// both sides of the light.
Matrix4 orthographicShadowProjection(float extent, float far);
// Clip space [-1, 1] to texture space [0, 1] in x, y and depth.
Matrix4 textureBias();
// Camera eye space to shadow-map texture space.
Matrix4 shadowMatrix(const Matrix4& lightProjection, const Matrix4& lightView, const Matrix4& cameraView);
// Maps the unit square to clip space: the projection of full-screen quads.
Matrix4 unitSquareProjection();
