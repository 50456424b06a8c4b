/*
 * Turns lights, cameras and projections into the numbers the deferred passes upload, keeping no
 * state between calls. Lights go through in a fixed order: sortLightsByKind() first, then
 * lightStartTable(), which relies on ascending types, and for each view lightVertex() with the
 * matrix from viewNormalMatrix(). The other functions choose a composite program by flag bits and
 * build the shadow and full-screen matrices, whose products apply from right to left.
 */
#include "pipeline/DeferredMath.h"

#include <algorithm>
#include <cmath>

void sortLightsByKind(std::vector<Ref<Light>>& lights)
{
    std::stable_sort(lights.begin(), lights.end(),
                     [](const Ref<Light>& a, const Ref<Light>& b) { return a->kind < b->kind; });
}

LightStartTable lightStartTable(const std::vector<Ref<Light>>& sortedLights)
{
    LightStartTable table{};
    const int32_t count = int32_t(sortedLights.size());
    int32_t index = 0;
    // The index never moves back, so one walk over the lights serves every type, and a type
    // without lights gets the same entry as the next one. Types 0, 1, 1, 2 give 0, 1, 3, 4, 4, 4,
    // 4, 4, 4.
    for (int32_t type = 0; type < lightTypeCount; ++type) {
        while (index < count && sortedLights[index]->type() < type)
            ++index;
        table[type] = index;
    }
    table[lightTypeCount] = count;
    return table;
}

Matrix3 viewNormalMatrix(const Matrix4& view)
{
    return transpose(inverse(Matrix3::upperLeft(view)));
}

namespace {

Vec3 times(const Matrix3& m, const Vec3& v)
{
    return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
            m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
            m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}

Vec3 normalised(const Vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector has no direction and comes back unchanged instead of being divided by zero.
    if (length <= 0)
        return v;
    return {v.x / length, v.y / length, v.z / length};
}

Vec3 parametersOf(const Light& light)
{
    // Each cast relies on type() naming the light's concrete class; ambient lights reach the
    // default.
    switch (light.type()) {
    case LightType::Directional: return {0, 0, 1};
    case LightType::Point: {
        const float r = static_cast<const PointLight&>(light).range;
        return {r, r, r};
    }
    case LightType::Spot: {
        const auto& spot = static_cast<const SpotLight&>(light);
        return {spot.shaderParameters[0], spot.shaderParameters[1], spot.range};
    }
    case LightType::Area: {
        const float r = static_cast<const AreaLight&>(light).range;
        return {r, r, r};
    }
    case LightType::Linear: {
        const auto& linear = static_cast<const LinearLight&>(light);
        return {linear.shaderParameters[0], linear.shaderParameters[1], 0};
    }
    case LightType::Cube: {
        const float r = static_cast<const CubeLight&>(light).range;
        return {r, r, r};
    }
    case LightType::Projective: {
        const float r = static_cast<const ProjectiveLight&>(light).range;
        return {r, r, r};
    }
    default: return {0, 0, 0};
    }
}

bool hasAxis(int32_t type)
{
    return type == LightType::Spot || type == LightType::Linear || type == LightType::Projective;
}

} // namespace

LightVertex lightVertex(const Light& light, const Matrix4& view, const Matrix3& viewNormal)
{
    const Matrix4& world = light.transform.world;
    LightVertex vertex;
    if (light.type() == LightType::Directional) {
        // The third row of the world matrix: the direction towards the light, matching
        // the view its shadow map is drawn with.
        vertex.position = normalised(times(viewNormal, {world.at(2, 0), world.at(2, 1), world.at(2, 2)}));
    } else {
        const Vec3& p = light.transform.worldPosition;
        const Vec4 eye = view * Vec4{p.x, p.y, p.z, 1};
        vertex.position = {eye.x, eye.y, eye.z};
    }
    vertex.parameters = parametersOf(light);
    // A light in a hidden subtree (a tube that has not started yet) stays dark.
    const float strength = shownInWalk(light) ? light.intensity : 0.0f;
    vertex.color = {light.color.x * strength, light.color.y * strength, light.color.z * strength};
    if (hasAxis(light.type()))
        vertex.axis = times(viewNormal, {world.at(0, 2), world.at(1, 2), world.at(2, 2)});
    return vertex;
}

std::array<float, 5> projectionCoefficients(const Matrix4& projection)
{
    const Matrix4 inv = inverse(projection);
    // These are the nonzero elements in the inverse of a centred perspective matrix. An off-centre
    // or orthographic projection has others, which the five would lose.
    return {inv.m[0], inv.m[5], inv.m[11], inv.m[14], inv.m[15]};
}

int32_t compositeIndexFor(bool ssao, bool dof, bool streaks, bool blur, bool glow)
{
    // Streaks, blur and glow share one bit: occlusion, blur and depth of field give 1 + 2 + 4 = 7,
    // "blit_dof_glow_ssao".
    return (ssao ? 1 : 0) + (streaks || blur || glow ? 2 : 0) + (dof ? 4 : 0);
}

const char* compositeProgramName(int32_t index)
{
    static const char* const names[8] = {
        "blit", "blit_ssao", "blit_glow", "blit_glow_ssao",
        "blit_dof", "blit_dof_ssao", "blit_dof_glow", "blit_dof_glow_ssao",
    };
    return index >= 0 && index < 8 ? names[index] : names[0];
}

Matrix4 shadowLightView(const Transform& light)
{
    const Vec3& p = light.position;
    return Matrix4::rotationHPB(light.rotation) * Matrix4::translation({-p.x, -p.y, -p.z});
}

Matrix4 orthographicShadowProjection(float extent, float far)
{
    Matrix4 p;
    p.at(0, 0) = 2 / extent;
    p.at(1, 1) = 2 / extent;
    // Depth gets no offset, so the light sits in the middle of the range: with far 100, z = -100
    // maps to 1 and z = 100 to -1.
    p.at(2, 2) = -1 / far;
    return p;
}

Matrix4 textureBias()
{
    Matrix4 b = Matrix4::scaling({0.5f, 0.5f, 0.5f});
    b.at(0, 3) = b.at(1, 3) = b.at(2, 3) = 0.5f;
    return b;
}

Matrix4 shadowMatrix(const Matrix4& lightProjection, const Matrix4& lightView, const Matrix4& cameraView)
{
    // Read from the right: camera eye space to world, to the light's view, to its clip space, to
    // texture space.
    return textureBias() * lightProjection * lightView * inverse(cameraView);
}

Matrix4 unitSquareProjection()
{
    Matrix4 p;
    // x = 0 maps to -1 and x = 1 to 2 - 1 = 1; y likewise.
    p.at(0, 0) = 2;
    p.at(0, 3) = -1;
    p.at(1, 1) = 2;
    p.at(1, 3) = -1;
    p.at(2, 2) = -1;
    return p;
}
