// Davov: ruins in the snow. davovA-1.rmsh: gargoyle heads (bins 0-3), face ruins (4-8),
// spare (9), the two floor quads (5 x 5 around the origin), snow ground (12-14), walls
// (15-25), white figures (26-29), turf banks (30-31). Parts sit around the origin of their
// bins; the items place them. davov.lws: the heads and ruins, a spare, ground and walls,
// tube paths, figures, banks, point lights, the camera. The numbers the scene picks are in
// content/show/Davov.h.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include "content/gen/Random.h"
#include "content/show/Davov.h"

#include <cmath>

namespace {
constexpr float pi = 3.14159265f;

// An item that rises out of the ground at `appear` and stays.
LwsItem standing(int layer, Vec3 at, float heading, float appear)
{
    LwsItem it = objectLayer(davov::meshFile, layer);
    it.still(at, {heading, 0, 0});
    it.channel(PosY).keys = {{at.y - 12.0f, appear, TCB}, {at.y, appear + 6.0f, TCB}};
    return it;
}
} // namespace

bool buildDavov(const std::string& models, const std::string& scenes)
{
    using namespace davov;
    Random rnd("davov");
    MeshBuilder mesh;
    for (int b = 0; b < 4; ++b) { // heads on pedestals, 10 high so echoes stack
        mesh.beginBin();
        mesh.box(Placement::translate({0, 2.0f, 0}), {3.0f, 4.0f, 3.0f});
        card(mesh, Placement::translate({0, 4.0f, 1.55f}), 5.0f, 6.0f);
        mesh.box(Placement::translate({0, 7.0f, 0}), {3.6f, 6.0f, 3.0f});
    }
    for (int b = 4; b < 9; ++b) { // face ruins: broken slabs standing up
        mesh.beginBin();
        card(mesh, Placement{}, 7.0f, 8.0f);
        mesh.box(Placement::translate({0, 0.3f, -0.3f}), {7.4f, 0.6f, 0.5f});
    }
    mesh.beginBin(); // 9 spare
    mesh.box(Placement::translate({0, 0.5f, 0}), {1.0f, 1.0f, 1.0f});
    mesh.beginBin(); // squareQuadBin
    mesh.grid(Placement{}, 4.8f, 4.8f, 1, 1, [](float, float) { return 0.0f; }, {4.8f, 4.8f}, {0.5f, 0.5f});
    mesh.beginBin(); // rimmedQuadBin: a raised rim
    mesh.grid(Placement{}, 4.8f, 4.8f, 4, 4, [](float x, float z) { return 0.15f * (std::fabs(x) > 1.8f || std::fabs(z) > 1.8f ? 1.0f : 0.0f); },
              {4.8f, 4.8f}, {0.5f, 0.5f});
    for (int b = 12; b < 15; ++b) { // snow ground patches
        mesh.beginBin();
        mesh.grid(Placement{}, 60.0f, 60.0f, 30, 30, [b](float x, float z) { return 0.12f * std::sin(x * 0.2f + float(b)) * std::sin(z * 0.17f); },
                  {8.0f, 8.0f});
    }
    for (int b = 15; b < 26; ++b) { // walls
        mesh.beginBin();
        mesh.box(Placement::translate({0, 3.0f, 0}), {8.0f, 6.0f, 1.0f}, {2.0f, 1.5f});
    }
    for (int b = 26; b < 30; ++b) { // white figures
        mesh.beginBin();
        mesh.lathe(Placement{}, {{0.0f, 0.0f}, {0.6f, 0.0f}, {0.5f, 1.2f}, {0.35f, 2.2f}, {0.3f, 2.4f}, {0.28f, 2.6f}, {0.0f, 2.9f}}, 12);
    }
    for (int b = 30; b < 32; ++b) { // turf banks
        mesh.beginBin();
        mesh.grid(Placement{}, 10.0f, 6.0f, 20, 12, [](float x, float z) {
            const float r = std::sqrt(x * x / 25.0f + z * z / 9.0f);
            return r < 1.0f ? 2.2f * (1.0f - r * r) : 0.0f;
        }, {5.0f, 5.0f});
    }

    LwsScene scene;
    const int headLayer[4] = {1, 2, 3, 4};
    for (int i = 0; i < gargoyleItems1.count() + gargoyleItems2.count(); ++i)
        scene.add(standing(headLayer[i], {-18.0f + 12.0f * float(i), 0.0f, -14.0f}, 0.0f, 402.0f + 4.0f * float(i)));
    for (int i = 0; i < faceRuinItems1.count() + faceRuinItems2.count(); ++i)
        scene.add(standing(5 + i, {-20.0f + 10.0f * float(i), 0.0f, -22.0f}, rnd.signedUnit() * 0.3f, 420.0f + 3.0f * float(i)));
    scene.add(nullItem("Spare9"));
    for (int i = 0; i < snowGroundItems.count(); ++i) {
        LwsItem g = objectLayer(meshFile, 13 + i);
        g.still({-60.0f + 60.0f * float(i), -0.2f, -10.0f});
        scene.add(g);
    }
    for (int i = 0; i < wallItems.count(); ++i) { // rise and stand until 500
        const float a = float(i) / 10.0f * pi;
        LwsItem w = standing(16 + i, {std::cos(a) * 30.0f, 0.0f, -std::sin(a) * 30.0f - 5.0f}, a + pi * 0.5f, 404.0f + 5.0f * float(i));
        scene.add(w);
    }
    for (int k = 0; k < tubeItems.count(); ++k) { // pouring from above
        std::vector<PathKey> keys;
        const float start = 410.0f + 12.0f * float(k);
        for (int i = 0; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            keys.push_back({start + 40.0f * t, {-16.0f + 8.0f * float(k) + 4.0f * std::sin(t * 6.0f), 22.0f - 16.0f * t, -8.0f + 6.0f * std::cos(t * 5.0f + float(k))}});
        }
        LwsItem p = nullItem("Pour" + std::to_string(k));
        keyPath(p, keys);
        scene.add(p);
    }
    for (int i = 0; i < figureItems.count(); ++i) { // slowly turning
        LwsItem f = objectLayer(meshFile, 27 + i);
        const Vec3 at{-9.0f + 6.0f * float(i), 0.0f, 4.0f};
        f.still(at, {0, 0, 0}, {1.5f, 1.5f, 1.5f});
        f.channel(Heading).keys = {{0.0f, davovRange.start, Linear}, {pi * 2.0f, davovRange.end, Linear}};
        scene.add(f);
    }
    for (int i = 0; i < bankItems.count(); ++i)
        scene.add(objectLayer(meshFile, 31 + i).still({(i ? 12.0f : -12.0f), 0.0f, 10.0f}, {i ? 0.3f : -0.3f, 0, 0}));
    for (int i = 0; i < lightItems.count(); ++i) {
        const Vec3 colour = i % 2 ? Vec3{0.6f, 0.75f, 1.0f} : Vec3{1.0f, 0.75f, 0.5f};
        scene.add(light("Ember" + std::to_string(i), colour, 1.2f, 22.0f).still({-16.0f + 8.0f * float(i), 5.0f, -6.0f + 3.0f * float(i % 2)}));
    }
    LwsItem c = camera();
    keyCamera(c, {{davovRange.start, {0, 6.0f, 40.0f}, {0, 4.0f, -10.0f}},
                  {440.0f, {-14.0f, 9.0f, 32.0f}, {0, 5.0f, -10.0f}},
                  {480.0f, {10.0f, 12.0f, 34.0f}, {0, 6.0f, -8.0f}},
                  {505.0f, {0, 14.0f, 44.0f}, {0, 10.0f, 0}},
                  {davovRange.end, {0, 16.0f, 50.0f}, {0, 12.0f, 0}}});
    scene.add(c); // cameraItem
    return mesh.write(models + "/" + meshFile) && scene.write(scenes + "/" + sceneFile);
}
