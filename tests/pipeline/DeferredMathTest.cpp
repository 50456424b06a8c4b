// The deferred frame's arithmetic: grouping lights by type, packing them for the light
// programs, rebuilding eye positions from depth, picking the composite, shadow matrices.
#include "pipeline/DeferredMath.h"

#include "scene/Camera.h"
#include "scene/Group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds one light per type with fixed arguments. The packing test's expected values depend on
// these numbers: the range 10 comes back as {10, 10, 10} for a point light, and the spot light's
// 10, 30, 5 as {30, 5, 10}. A value without a case of its own lands in the default and becomes a
// projective light, so a mistyped number does not fail here.
Ref<Light> lightOfType(int32_t type)
{
    switch (type) {
    case LightType::Directional: return Ref<Light>(new DirectionalLight({1, 1, 1}, 1, 32));
    case LightType::Point: return Ref<Light>(new PointLight({1, 1, 1}, 1, 10));
    case LightType::Spot: return Ref<Light>(new SpotLight({1, 1, 1}, 1, 10, 30, 5));
    case LightType::Area: return Ref<Light>(new AreaLight({1, 1, 1}, 1, 10));
    case LightType::Linear: return Ref<Light>(new LinearLight({1, 1, 1}, 1, 2, 3));
    case LightType::Cube: return Ref<Light>(new CubeLight({1, 1, 1}, 1, 10));
    case LightType::Ambient: return Ref<Light>(new AmbientLight({1, 1, 1}, 1));
    default: return Ref<Light>(new ProjectiveLight({1, 1, 1}, 1, 10, 60));
    }
}

// Creates the lights in the order given, then sorts them in place, because lightStartTable is
// tested on lights already grouped by kind.
std::vector<Ref<Light>> sortedLights(const std::vector<int32_t>& types)
{
    std::vector<Ref<Light>> lights;
    for (int32_t type : types)
        lights.push_back(lightOfType(type));
    sortLightsByKind(lights);
    return lights;
}

// The tolerance is absolute, so it suits the small numbers used here; the label tells which of
// several checks in a loop failed.
void expectVec3(const Vec3& v, float x, float y, float z, const char* label)
{
    EXPECT_NEAR(v.x, x, 1e-5f) << label;
    EXPECT_NEAR(v.y, y, 1e-5f) << label;
    EXPECT_NEAR(v.z, z, 1e-5f) << label;
}

TEST(LightStartTable, GroupsSortedLightsByType)
{
    struct Case {
        std::vector<int32_t> types;
        LightStartTable table;
    };
    // Entry t is the index of the first light of type t and entry t + 1 is one past its last,
    // hence nine entries for eight types. For {7, 7, 0} the sorted order is 0, 7, 7: type 0 fills
    // [0, 1), type 7 fills [1, 3), and the types between have equal neighbours, meaning an empty
    // batch.
    const Case cases[] = {
        {{1, 1, 6}, {0, 0, 2, 2, 2, 2, 2, 3, 3}},
        {{6, 1, 1}, {0, 0, 2, 2, 2, 2, 2, 3, 3}},
        {{}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {{7, 7, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 3}},
        {{4, 3}, {0, 0, 0, 0, 1, 2, 2, 2, 2}}, // a linear light gets its own batch after the area lights
    };
    for (const Case& c : cases) {
        const std::vector<Ref<Light>> lights = sortedLights(c.types);
        EXPECT_EQ(lightStartTable(lights), c.table) << "lights: " << c.types.size();
        // Checks the sort itself as well as the table. Starting at 1 compares neighbours and skips
        // the loop for an empty list.
        for (size_t i = 1; i < lights.size(); ++i)
            EXPECT_LE(lights[i - 1]->kind, lights[i]->kind);
    }
}

TEST(LightVertexPacking, ParametersFollowTheLightType)
{
    struct Case {
        int32_t type;
        Vec3 parameters;
        bool axis;
    };
    // The meaning of the three parameters depends on the type. Directional expects {0, 0, 1}
    // although its light was built with 32, and the projective light's 60 does not appear among
    // its parameters.
    const Case cases[] = {
        {LightType::Directional, {0, 0, 1}, false}, {LightType::Point, {10, 10, 10}, false},
        {LightType::Spot, {30, 5, 10}, true},       {LightType::Area, {10, 10, 10}, false},
        {LightType::Linear, {2, 3, 0}, true},       {LightType::Cube, {10, 10, 10}, false},
        {LightType::Ambient, {0, 0, 0}, false},     {LightType::Projective, {10, 10, 10}, true},
    };
    const Matrix4 view = Matrix4::identity();
    for (const Case& c : cases) {
        Ref<Light> light = lightOfType(c.type);
        // Replaces the constructor's white with three different channels, so a swapped channel
        // shows: (0.5, 1, 2) times 0.5 gives (0.25, 0.5, 1).
        light->color = {0.5f, 1, 2};
        light->intensity = 0.5f;
        // The world matrix is written directly, with no update of the light. Scaling by 2 gives
        // the third column length 2, so a normalised axis would fail, and the rotation makes the
        // third row differ from the third column.
        light->transform.world = Matrix4::rotationY(0.5f) * Matrix4::scaling({2, 2, 2});
        const LightVertex v = lightVertex(*light, view, viewNormalMatrix(view));
        expectVec3(v.parameters, c.parameters.x, c.parameters.y, c.parameters.z, "parameters");
        expectVec3(v.color, 0.25f, 0.5f, 1, "colour times intensity");
        const Matrix4& w = light->transform.world;
        if (c.axis)
            expectVec3(v.axis, w.at(0, 2), w.at(1, 2), w.at(2, 2), "axis: unnormalised third column");
        else
            expectVec3(v.axis, 0, 0, 0, "no axis");
    }
}

TEST(LightVertexPacking, PositionsAndDirectionsGoToEyeSpace)
{
    // The translation is applied first and the rotation second, so a position is shifted and
    // turned while a direction must only be turned.
    const Matrix4 view = Matrix4::rotationY(0.3f) * Matrix4::translation({0, 0, -10});
    const Matrix3 normal = viewNormalMatrix(view);

    PointLight point({1, 1, 1}, 1, 5);
    point.transform.worldPosition = {1, 2, 3};
    const Vec4 expected = view * Vec4{1, 2, 3, 1};
    expectVec3(lightVertex(point, view, normal).position, expected.x, expected.y, expected.z, "point");

    // The direction is the normalised third row of the world matrix, turned like normals.
    DirectionalLight sun({1, 1, 1}, 1, 32);
    sun.transform.world = Matrix4::rotationX(-0.7f) * Matrix4::scaling({3, 3, 3});
    const Vec3 d = lightVertex(sun, view, normal).position;
    EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1, 1e-5f);
    const Matrix4& w = sun.transform.world;
    // The uniform scale makes the row 3 long, so dividing by 3 gives the unit direction without
    // repeating the normalisation under test.
    const float row[3] = {w.at(2, 0) / 3, w.at(2, 1) / 3, w.at(2, 2) / 3};
    // With w = 0 the view's translation drops out. Without scaling in the view, turning like a
    // normal is the same as applying its rotation.
    const Vec4 turned = view * Vec4{row[0], row[1], row[2], 0}; // the view is a rotation here
    expectVec3(d, turned.x, turned.y, turned.z, "directional");
}

TEST(LightVertexPacking, ALightUnderADisabledNodeIsDark)
{
    Ref<Group> parent(new Group);
    Ref<Group> middle(new Group);
    Ref<PointLight> light(new PointLight({1, 0.5f, 0.25f}, 2, 5));
    appendChild(Ref<Node>(parent), Ref<Node>(middle));
    appendChild(Ref<Node>(middle), Ref<Node>(light));
    const Matrix4 view;
    const Matrix3 normal = viewNormalMatrix(view);

    expectVec3(lightVertex(*light, view, normal).color, 2, 1, 0.5f, "shown");
    // The middle group and the light stay enabled, so the colour goes black only if the check
    // climbs past the direct parent. Nothing is updated in between: the flags must be read at
    // packing time.
    parent->enabled = 0;
    expectVec3(lightVertex(*light, view, normal).color, 0, 0, 0, "grandparent disabled");
    parent->enabled = 1;
    light->enabled = 0;
    expectVec3(lightVertex(*light, view, normal).color, 0, 0, 0, "itself disabled");
    light->enabled = 1;
    expectVec3(lightVertex(*light, view, normal).color, 2, 1, 0.5f, "shown again");
    // The tree holds its parents through strong links; cut them so the nodes go.
    light->parent.reset();
    middle->parent.reset();
}

TEST(ProjectionCoefficients, RebuildEyePositionsFromScreenAndDepth)
{
    const Matrix4 projection = perspective(50, 16.0f / 9, 0.5f, 200);
    const std::array<float, 5> k = projectionCoefficients(projection);
    // The camera looks along -z, so points in front of it have negative z. The first lies on the
    // axis, the others off it at growing distance.
    const Vec4 eyePoints[] = {{0, 0, -1, 1}, {3, -2, -17, 1}, {-40, 25, -150, 1}};
    for (const Vec4& eye : eyePoints) {
        const Vec4 clip = projection * eye;
        const float ndc[3] = {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
        // What the light programs do with the five numbers.
        const float w = ndc[2] * k[3] + k[4];
        // With k[2] = -1, w is one over the distance in front of the eye: z = -17 gives w = 1/17
        // and -1 / w = -17. Multiplying by that distance also undoes the perspective divide for x
        // and y. The tolerance grows with the coordinate; x and y add 1 because theirs can be
        // zero.
        EXPECT_NEAR(k[2] / w, eye.z, 1e-3f * std::fabs(eye.z));
        EXPECT_NEAR(ndc[0] * k[0] / w, eye.x, 1e-3f * (1 + std::fabs(eye.x)));
        EXPECT_NEAR(ndc[1] * k[1] / w, eye.y, 1e-3f * (1 + std::fabs(eye.y)));
    }
    // The far plane comes back from the last two coefficients and -1 from the third.
    EXPECT_NEAR(-k[2] / (k[3] + k[4]), 200, 0.05f);
}

TEST(Composite, IndexAndProgramFollowTheEffectFlags)
{
    struct Case {
        bool ssao, dof, streaks, blur, glow;
        int32_t index;
        const char* program;
    };
    // The index is a sum of bits: 1 for ssao, 2 for glow, 4 for dof. Streaks and blur share the
    // glow bit, so all five flags together still give 7, and ssao with glow gives 1 + 2 = 3.
    const Case cases[] = {
        {false, false, false, false, false, 0, "blit"},
        {true, false, false, false, false, 1, "blit_ssao"},
        {false, false, false, true, false, 2, "blit_glow"},
        {false, false, true, false, false, 2, "blit_glow"},
        {true, false, false, false, true, 3, "blit_glow_ssao"},
        {false, true, false, false, false, 4, "blit_dof"},
        {true, true, false, false, false, 5, "blit_dof_ssao"},
        {false, true, false, false, true, 6, "blit_dof_glow"},
        {true, true, false, false, true, 7, "blit_dof_glow_ssao"},
        {true, true, true, true, true, 7, "blit_dof_glow_ssao"},
    };
    for (const Case& c : cases) {
        const int32_t index = compositeIndexFor(c.ssao, c.dof, c.streaks, c.blur, c.glow);
        EXPECT_EQ(index, c.index);
        EXPECT_STREQ(compositeProgramName(index), c.program);
    }
}

TEST(ShadowMatrices, MapWhatTheLightSeesIntoTheShadowMap)
{
    // A light 10 above the origin looking straight down (pitch -90 degrees, the camera
    // convention of the scene graph).
    Transform light;
    light.position = {0, 10, 0};
    light.rotation = {0, -1.5707963f, 0};
    const Matrix4 lightView = shadowLightView(light);
    const Matrix4 projection = orthographicShadowProjection(32, 100);

    Camera camera;
    camera.transform.position = {0, 5, 20};
    // Must run before camera.view is read below, since the position was set by hand.
    camera.updateMatrices(1);
    // The result takes eye-space points, not world-space ones: it has to undo the camera's view
    // before applying the light's view and projection. That is why the points below first go
    // through camera.view.
    const Matrix4 toShadow = shadowMatrix(projection, lightView, camera.view);

    const Vec3 points[] = {{0, 0, 0}, {8, 0, -8}, {-15, 2, 15}};
    for (const Vec3& p : points) {
        const Vec4 eye = camera.view * Vec4{p.x, p.y, p.z, 1};
        const Vec4 t = toShadow * eye;
        // The map is addressed from 0 to 1, not from -1 to 1 as in clip space.
        EXPECT_GE(t.x / t.w, 0);
        EXPECT_LE(t.x / t.w, 1);
        EXPECT_GE(t.y / t.w, 0);
        EXPECT_LE(t.y / t.w, 1);
        EXPECT_GT(t.z / t.w, 0.5f) << "in front of the light";
        EXPECT_LT(t.z / t.w, 1);
    }
    // Of two points on one ray of the light, the lower one is deeper in the map.
    const Vec4 high = toShadow * (camera.view * Vec4{2, 4, 2, 1});
    // Same x and z as the point above, but 10 below the light instead of 6. The comparison needs
    // no divide, because an orthographic projection leaves w at 1.
    const Vec4 low = toShadow * (camera.view * Vec4{2, 0, 2, 1});
    EXPECT_NEAR(high.x, low.x, 1e-5f);
    EXPECT_NEAR(high.y, low.y, 1e-5f);
    EXPECT_LT(high.z, low.z);
    // The origin lies under the light: the middle of the map.
    const Vec4 centre = toShadow * (camera.view * Vec4{0, 0, 0, 1});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
}

TEST(UnitSquareProjection, MapsTheUnitSquareOntoClipSpace)
{
    // Two opposite corners fix scale and offset on both axes: 0 goes to -1 and 1 to 1, as in 2x -
    // 1, with y not flipped.
    const Matrix4 p = unitSquareProjection();
    const Vec4 low = p * Vec4{0, 0, 0, 1};
    const Vec4 high = p * Vec4{1, 1, 0, 1};
    EXPECT_FLOAT_EQ(low.x, -1);
    EXPECT_FLOAT_EQ(low.y, -1);
    EXPECT_FLOAT_EQ(high.x, 1);
    EXPECT_FLOAT_EQ(high.y, 1);
}

} // namespace
