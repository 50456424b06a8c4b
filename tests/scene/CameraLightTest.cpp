/*
 * Checks the matrices that Camera and ProjectiveLight derive from their settings, and the kind
 * codes and fields that the light constructors fill in. The camera cases set lens or transform
 * fields, call updateMatrices with an aspect ratio and then send hand-picked points through
 * projection or view. The projector case adds a step before that: the light is updated first, and
 * its projector is then derived from a view matrix. Expected values are worked out by hand, so a
 * changed sign, axis or plane distance shows up as a wrong number.
 */
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares all four components, w included, so a result that still needs its perspective divide
// does not pass as a point.
void expectNear(const Vec4& a, const Vec4& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

} // namespace

TEST(Camera, DefaultLens)
{
    Camera camera;
    EXPECT_EQ(camera.kind, NodeKind::Camera);
    // Aspect 1 makes the x and y scales equal, so both diagonal entries below show the default
    // lens angle.
    camera.updateMatrices(1);
    const Matrix4& p = camera.projection;
    EXPECT_NEAR(p.at(0, 0), 2.4142136f, 1e-6f); // 1 / tan(22.5 degrees)
    EXPECT_NEAR(p.at(1, 1), 2.4142136f, 1e-6f);
    // The default planes are 1 and 256: -(256 + 1) / (256 - 1) here and -2 * 256 * 1 / (256 - 1)
    // in the next entry.
    EXPECT_NEAR(p.at(2, 2), -257.0f / 255, 1e-6f);
    EXPECT_NEAR(p.at(2, 3), -512.0f / 255, 1e-6f);
    // With -1 here and 0 beside it, clip w equals -z, the distance in front of the camera.
    EXPECT_EQ(p.at(3, 2), -1.0f);
    EXPECT_EQ(p.at(3, 3), 0.0f);
    EXPECT_EQ(p.at(0, 2), 0.0f);

    // Points on the near and far planes land on depth -1 and +1.
    const Vec4 nearPoint = p * Vec4{0, 0, -1, 1}, farPoint = p * Vec4{0, 0, -256, 1};
    // At z = -1 the depth row gives 257/255 - 512/255 = -1 with w = 1. At z = -256 it gives 256
    // with w = 256, hence +1.
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-4f);
}

TEST(Camera, AspectWidensTheHorizontalField)
{
    Camera camera;
    // The angle is the full vertical field in degrees: 90 gives 1 / tan(45 degrees) = 1 in y, and
    // aspect 2 halves that to 0.5 in x.
    camera.fov = 90;
    camera.updateMatrices(2);
    EXPECT_NEAR(camera.projection.at(1, 1), 1, 1e-6f);
    EXPECT_NEAR(camera.projection.at(0, 0), 0.5f, 1e-6f);
}

TEST(Camera, ViewUndoesTheCameraPlacement)
{
    Camera camera;
    // The rotation flag is set from the start, so the second half of the test only has to change
    // the angles.
    camera.transform.flags = TransformFlag::Translation | TransformFlag::Rotation;
    camera.transform.position = {0, 0, 10};
    camera.updateMatrices(1);
    expectNear(camera.view * Vec4{0, 0, 10, 1}, {0, 0, 0, 1});
    expectNear(camera.view * Vec4{0, 0, 0, 1}, {0, 0, -10, 1});

    // Heading a quarter turn turns the camera's +X towards world +Z, so world +Z is the
    // camera's +X.
    camera.transform.rotation = {pi / 2, 0, 0};
    // The view is a stored matrix, so a new rotation shows only after another updateMatrices call.
    camera.updateMatrices(1);
    // With w = 0 the vector is a direction and the camera's position drops out.
    expectNear(camera.view * Vec4{0, 0, 1, 0}, {1, 0, 0, 0});
}

TEST(Camera, OnlyItsOwnTransformPlacesTheView)
{
    Ref<Node> parent(new Node(NodeKind::Group));
    parent->transform.flags = TransformFlag::Translation;
    parent->transform.position = {5, 6, 7};
    Ref<Camera> camera(new Camera);
    camera->setParent(parent);
    camera->transform.flags = TransformFlag::Translation | TransformFlag::Rotation | TransformFlag::Scale;
    camera->transform.position = {1, 2, 3};
    camera->transform.scale = {4, 4, 4};
    parent->update(0);
    camera->update(0);
    camera->updateMatrices(1);
    // Combined with its parent, the camera would sit at (6, 8, 10). That (1, 2, 3) lands on the
    // view origin shows that the parent's offset is left out.
    expectNear(camera->view * Vec4{1, 2, 3, 1}, {0, 0, 0, 1});
    camera->setParent(nullptr);
}

TEST(Light, KindCodesAndConstructorFields)
{
    const Vec3 white{1, 1, 1};
    const DirectionalLight directional(white, 0.25f, 32);
    const PointLight point({1, 0.5f, 0}, 2, 12);
    const SpotLight spot(white, 1, 8, 0.3f, 0.4f);
    const AreaLight area(white, 1, 5);
    const LinearLight linear(white, 1, 0.6f, 0.7f);
    const CubeLight cube(white, 1, 9);
    const AmbientLight ambient(white, 0.05f);
    const ProjectiveLight projective(white, 1, 20, 60);
    const struct {
        // Held by reference, so each entry refers to the light declared above and the derived
        // object is neither copied nor sliced.
        const Light& light;
        int32_t kind;
    } cases[] = {{directional, 0x800}, {point, 0x801}, {spot, 0x802}, {area, 0x803},
                 {linear, 0x804}, {cube, 0x805}, {ambient, 0x806}, {projective, 0x807}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.light.kind, c.kind);
        // type() is the zero-based light number: 0x802 for the spot light gives 2.
        EXPECT_EQ(c.light.type(), c.kind - 0x800);
    }
    EXPECT_EQ(directional.shadowExtent, 32.0f);
    EXPECT_EQ(directional.intensity, 0.25f);
    EXPECT_EQ(point.color.y, 0.5f);
    EXPECT_EQ(point.range, 12.0f);
    EXPECT_EQ(spot.range, 8.0f);
    EXPECT_EQ(spot.shaderParameters[1], 0.4f);
    EXPECT_EQ(linear.shaderParameters[0], 0.6f);
    EXPECT_EQ(cube.range, 9.0f);
    EXPECT_EQ(projective.coneAngle, 60.0f);
    EXPECT_EQ(AmbientLight().intensity, 0.0f);
}

TEST(ProjectiveLight, ProjectorMapsTheConeOntoTheUnitSquare)
{
    // A light at (0, 0, 5) shining down -Z with a 90 degree cone; the camera sits at
    // (0, 0, 10), so eye space is world space moved by -10 in z.
    ProjectiveLight light({1, 1, 1}, 1, 20, 90);
    light.transform.flags = TransformFlag::Translation;
    light.transform.position = {0, 0, 5};
    // The world matrix has to contain the new position before the projector is derived from the
    // light.
    light.update(0);
    Matrix4 view = Matrix4::translation({0, 0, -10});
    light.updateProjector(view);

    auto project = [&](Vec3 world) {
        // The projector takes eye-space points, so a world point goes through the view first; the
        // divide by w then gives texture coordinates and depth.
        const Vec4 p = light.projector * (view * Vec4{world.x, world.y, world.z, 1});
        return Vec4{p.x / p.w, p.y / p.w, p.z / p.w, 1};
    };
    // The cone's axis lands in the middle; at distance 5 the cone is 5 wide each way.
    expectNear(project({0, 0, 0}), {0.5f, 0.5f, 0.5f * (773.0f / 255 / 5) + 0.5f, 1});
    // At distance 5 and half angle 45 degrees the cone's edge is at x = 5, NDC 1, which the 0.5
    // scale and offset leave at 1. In the same way y = -2.5 is NDC -0.5 and becomes 0.25.
    EXPECT_NEAR(project({5, 0, 0}).x, 1, 1e-5f);
    EXPECT_NEAR(project({-5, 0, 0}).x, 0, 1e-5f);
    EXPECT_NEAR(project({0, 5, 0}).y, 1, 1e-5f);
    EXPECT_NEAR(project({0, -2.5f, 0}).y, 0.25f, 1e-5f);
}
