// Lights: nodes that carry a colour, an intensity and the parameters of their type. The
// renderer shades with colour * intensity, takes the position from the node's world
// position and any direction from its world matrix. Packing lights for shaders is the
// renderer's job, not theirs.
#pragma once

#include "scene/Node.h"

// Added to NodeKind::Light to form a light's kind code.
namespace LightType {
constexpr int32_t Directional = 0;
constexpr int32_t Point = 1;
constexpr int32_t Spot = 2;
constexpr int32_t Area = 3;
constexpr int32_t Linear = 4;
constexpr int32_t Cube = 5;
constexpr int32_t Ambient = 6;
constexpr int32_t Projective = 7;
} // namespace LightType

class Light : public Node {
public:
    Light(int32_t type, const Vec3& color, float intensity)
        : Node(NodeKind::Light + type), color(color), intensity(intensity) {}

    int32_t type() const { return kind - NodeKind::Light; }

    Vec3 color;           // linear RGB
    float intensity;      // 0 switches the light off without removing it
};

class DirectionalLight : public Light {
public:
    DirectionalLight(const Vec3& color, float intensity, float shadowExtent)
        : Light(LightType::Directional, color, intensity), shadowExtent(shadowExtent) {}

    float shadowExtent; // width and height of the orthographic shadow volume
};

class PointLight : public Light {
public:
    PointLight(const Vec3& color, float intensity, float range)
        : Light(LightType::Point, color, intensity), range(range) {}

    float range;
};

class SpotLight : public Light {
public:
    SpotLight(const Vec3& color, float intensity, float range, float shader0, float shader1)
        : Light(LightType::Spot, color, intensity), range(range), shaderParameters{shader0, shader1} {}

    float range;
    float shaderParameters[2]; // passed to the spot shader as they are
};

class AreaLight : public Light {
public:
    AreaLight(const Vec3& color, float intensity, float range)
        : Light(LightType::Area, color, intensity), range(range) {}

    float range;
};

class LinearLight : public Light {
public:
    LinearLight(const Vec3& color, float intensity, float shader0, float shader1)
        : Light(LightType::Linear, color, intensity), shaderParameters{shader0, shader1} {}

    float shaderParameters[2]; // passed to the area shader as they are
};

class CubeLight : public Light {
public:
    CubeLight(const Vec3& color, float intensity, float range)
        : Light(LightType::Cube, color, intensity), range(range) {}

    float range;
};

class AmbientLight : public Light {
public:
    explicit AmbientLight(const Vec3& color = {}, float intensity = 0)
        : Light(LightType::Ambient, color, intensity) {}
};

class ProjectiveLight : public Light {
public:
    ProjectiveLight(const Vec3& color, float intensity, float range, float coneAngle)
        : Light(LightType::Projective, color, intensity), range(range), coneAngle(coneAngle) {}

    // Recomputes projector from the camera's view matrix: it takes an eye-space
    // position to this light's projective texture coordinates.
    void updateProjector(const Matrix4& cameraView);

    float range;
    float coneAngle; // full opening, degrees
    Matrix4 projector;
};
