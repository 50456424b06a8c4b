// Davov: ruins in the snow. davovA-1.rmsh: gargoyle heads on pedestals (bins 0-3, ten
// units high, so the scene's echoes stack on them), face ruins (4-8), spare (9), the two
// floor quads (5 x 5 around the origin), snow ground (12-14), walls (15-25), white figures
// (26-29), turf banks (30-31). Parts sit around the origin of their bins; the items place
// them. davov.lws: the heads and ruins, a spare, ground and walls that rise and sink,
// five tube paths winding through the ruins, figures, banks, point lights, and a camera
// that walks through the ruins and ends facing the rain. The numbers the scene picks are
// in content/show/Davov.h.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include "content/gen/Random.h"
#include "content/show/Davov.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

// An item that rises out of the ground at `appear` and stays.
LwsItem standing(int layer, Vec3 at, float heading, float appear)
{
    LwsItem it = objectLayer(davov::meshFile, layer);
    it.still(at, {heading, 0, 0});
    it.channel(PosY).keys = {{at.y - 12.0f, appear, TCB}, {at.y, appear + 6.0f, TCB}};
    return it;
}

void addMeshParts(MeshBuilder& mesh)
{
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
    for (int b = 12; b < 15; ++b) { // snow ground: three long strips side by side, gently rolling
        // The strips stand 70 apart (the items place them): the rolls run on across the seams.
        const float offset = 70.0f * float(b - 13);
        mesh.beginBin();
        mesh.grid(Placement{}, 70.0f, 130.0f, 35, 65,
                  [offset](float x, float z) { return 0.12f * std::sin((x + offset) * 0.2f) * std::sin(z * 0.17f); },
                  {8.0f, 8.0f}, {offset / 8.0f, 0.0f});
    }
    for (int b = 15; b < 26; ++b) { // walls
        mesh.beginBin();
        mesh.box(Placement::translate({0, 3.0f, 0}), {8.0f, 6.0f, 1.0f}, {2.0f, 1.5f});
    }
    for (int b = 26; b < 30; ++b) { // white figures: robed, hooded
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
}

// Tube path k: from high above the ruins down to just over the snow over 28 beats,
// swaying sideways as it comes, so the spirals coil round it like springs and the stream
// from their heads falls through the ruins.
LwsItem tubePath(int k)
{
    const float start = 406.0f + 14.0f * float(k);
    const float x0 = -20.0f + 10.0f * float(k);
    const float z0 = k % 2 ? 2.0f : -10.0f;
    std::vector<PathKey> keys;
    for (int i = 0; i <= 14; ++i) {
        const float t = float(i) / 14.0f;
        const float wave = 2.0f * pi * t;
        keys.push_back({start + 28.0f * t,
                        {x0 + 7.0f * std::sin(wave * 0.8f + float(k)), 28.0f - 24.0f * t,
                         z0 + 5.0f * std::cos(wave * 0.6f + 1.3f * float(k))}});
    }
    LwsItem path = nullItem("Tube" + std::to_string(k));
    keyPath(path, keys);
    return path;
}

} // namespace

bool buildDavov(const std::string& models, const std::string& scenes)
{
    using namespace davov;
    Random rnd("davov");
    MeshBuilder mesh;
    addMeshParts(mesh);

    LwsScene scene;
    // The heads stand in a row behind the floor, two each side of the centre.
    const float headX[4] = {-21.0f, -9.0f, 9.0f, 21.0f};
    for (int i = 0; i < gargoyleItems1.count() + gargoyleItems2.count(); ++i)
        scene.add(standing(1 + i, {headX[i], 0.0f, -30.0f}, (i < 2 ? 0.25f : -0.25f), 401.0f + 4.0f * float(i)));
    // The broken faces lean in a ragged arc in front of the heads.
    for (int i = 0; i < faceRuinItems1.count() + faceRuinItems2.count(); ++i) {
        const float x = -24.0f + 12.0f * float(i);
        scene.add(standing(5 + i, {x, 0.0f, -24.0f + 2.5f * std::fabs(float(i) - 2.0f)}, -x * 0.02f + rnd.signedUnit() * 0.2f,
                           416.0f + 3.0f * float(i)));
    }
    scene.add(nullItem("Spare9"));
    for (int i = 0; i < snowGroundItems.count(); ++i) {
        LwsItem g = objectLayer(meshFile, 13 + i);
        g.still({-70.0f + 70.0f * float(i), -0.2f, 0.0f});
        scene.add(g);
    }
    // The walls ring the floor; each rises in turn and sinks again before the rain.
    for (int i = 0; i < wallItems.count(); ++i) {
        const float a = float(i) / 10.0f * pi;
        const Vec3 at{std::cos(a) * 33.0f, 0.0f, -std::sin(a) * 22.0f - 6.0f};
        LwsItem w = standing(16 + i, at, a + pi * 0.5f, 404.0f + 5.0f * float(i));
        const float sink = 488.0f + float(i);
        w.channel(PosY).key(sink, at.y, TCB).key(sink + 8.0f, at.y - 7.0f, TCB);
        if (sink + 8.0f > rainBeat) // the scene switches the walls off there
            w.channel(PosY).keys.back().beat = rainBeat;
        scene.add(w);
    }
    for (int k = 0; k < tubeItems.count(); ++k)
        scene.add(tubePath(k));
    // The figures stand among the ruins, slowly turning.
    const Vec3 figureAt[4] = {{-12.0f, 0.0f, 6.0f}, {-4.0f, 0.0f, -8.0f}, {7.0f, 0.0f, 2.0f}, {14.0f, 0.0f, -12.0f}};
    for (int i = 0; i < figureItems.count(); ++i) {
        LwsItem f = objectLayer(meshFile, 27 + i);
        f.still(figureAt[i], {0, 0, 0}, {1.6f, 1.6f, 1.6f});
        const float turn = i % 2 ? -1.0f : 1.0f;
        f.channel(Heading).keys = {{0.0f, davovRange.start, Linear}, {turn * pi * 2.0f, davovRange.end, Linear}};
        scene.add(f);
    }
    for (int i = 0; i < bankItems.count(); ++i)
        scene.add(objectLayer(meshFile, 31 + i).still({(i ? 20.0f : -20.0f), 0.0f, 12.0f}, {i ? 0.4f : -0.4f, 0, 0}));
    // Warm and cold lamps hanging over the ruins.
    for (int i = 0; i < lightItems.count(); ++i) {
        const Vec3 colour = i % 2 ? Vec3{0.6f, 0.75f, 1.0f} : Vec3{1.0f, 0.78f, 0.55f};
        scene.add(light("Lamp" + std::to_string(i), colour, 0.6f, 34.0f)
                      .still({-22.0f + 11.0f * float(i), 12.0f, -14.0f + 8.0f * float(i % 2)}));
    }
    // The camera: wide over the ruins, down among them, above the flipping floor, then up
    // into the falling rain and level with it for the credits.
    LwsItem c = camera();
    keyCamera(c, {{davovRange.start, {0.0f, 9.0f, 46.0f}, {0.0f, 5.0f, -10.0f}},
                  {420.0f, {-24.0f, 6.0f, 28.0f}, {0.0f, 4.0f, -14.0f}},
                  {440.0f, {-8.0f, 3.5f, 14.0f}, {10.0f, 6.0f, -24.0f}},
                  {460.0f, {20.0f, 7.0f, 18.0f}, {-6.0f, 5.0f, -14.0f}},
                  {480.0f, {6.0f, 16.0f, 32.0f}, {0.0f, 1.0f, -2.0f}},
                  {496.0f, {0.0f, 11.0f, 24.0f}, {0.0f, 9.0f, 0.0f}},
                  {firstCreditBeat, {0.0f, 4.0f, 18.0f}, {0.0f, 18.0f, 0.0f}},
                  {514.0f, {0.0f, 6.5f, 12.0f}, {0.0f, 12.0f, 0.0f}},
                  {522.0f, {0.0f, 6.5f, 11.0f}, {0.0f, 6.5f, 0.0f}},
                  {davovRange.end, {0.0f, 7.0f, 13.0f}, {0.0f, 6.5f, 0.0f}}});
    scene.add(c); // cameraItem
    return mesh.write(models + "/" + meshFile) && scene.write(scenes + "/" + sceneFile);
}
