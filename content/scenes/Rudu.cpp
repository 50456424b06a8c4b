// Rudu: the river. ruduA-1.rmsh: river bed between hillsides, water surface, stepping
// stones (bin 2), the painted rosemaling plate (around the origin), telegraph pole, the
// iron boulder of the iron fall with the sluice gate, six fiddle-shaped pieces around their pivots, footbridge.
// rudu.lws: two spares, the plates, the poles, a spare, the fiddle pieces, a spare, the
// tube paths, a spare, the point lights, the capture camera and the camera. The numbers
// are in content/show/Rudu.h.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include "content/gen/Random.h"
#include "content/show/Rudu.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float poleBurstBeat = 187; // after the last piece has burst

float bedHeight(float x, float z)
{
    const float ax = std::fabs(x);
    float h = ax < 9.0f ? -1.2f + 0.3f * std::cos(x * 0.35f) : -1.2f + 3.8f * std::min(1.0f, (ax - 9.0f) / 6.0f);
    h += 0.25f * std::sin(z * 0.21f + x * 0.13f) * std::min(1.0f, ax / 9.0f);
    // Beyond the banks the ground climbs into hillsides, and the valley closes upstream,
    // so that looking over the river the camera meets land, not the empty dark.
    h += 0.8f * std::max(0.0f, ax - 18.0f) + 0.35f * std::sin(z * 0.09f + x * 0.05f) * std::min(1.0f, std::max(0.0f, ax - 18.0f) / 6.0f);
    const float up = std::clamp((z - 40.0f) / 50.0f, 0.0f, 1.0f);
    return h + 75.0f * up * up;
}

} // namespace

bool buildRudu(const std::string& models, const std::string& scenes)
{
    using namespace rudu;
    MeshBuilder mesh;
    Random rnd("rudu");

    mesh.beginBin(); // riverBedBin
    mesh.grid(Placement{}, 80.0f, 180.0f, 80, 180, bedHeight, {8.0f, 8.0f});
    mesh.beginBin(); // waterBin
    mesh.grid(Placement::translate({0, 0, -37.5f}), 20.0f, 105.0f, 10, 50, [](float, float) { return 0.0f; }, {20.0f, 20.0f});
    mesh.beginBin(); // stepping stones
    for (int i = 0; i < 6; ++i)
        mesh.sphere(place({-6.0f + 2.4f * float(i), -0.4f, -52.0f + float(i % 2)}, 0.3f * float(i), {1.0f, 0.45f, 0.8f}), 1.0f, 6, 10);
    mesh.beginBin(); // plateBin: rosemaling plate
    {
        const std::vector<Vec2> outline = cutOutline(Cut::Scallop, 2.4f);
        const float rect[4] = {-1.2f, -1.2f, 1.2f, 1.2f};
        mesh.slab(Placement{}, outline, 0.06f, rect);
    }
    mesh.beginBin(); // poleBin: telegraph pole, the wires' cross-arms and insulators
    mesh.cylinder(Placement{}, 0.14f, 7.0f, 10, {1.0f, 4.0f});
    mesh.box(Placement::translate({0, upperArmHeight, 0}), {1.3f, 0.12f, 0.12f});
    mesh.box(Placement::translate({0, lowerArmHeight, 0}), {1.6f, 0.12f, 0.12f});
    for (float x : {-upperInsulatorX, upperInsulatorX})
        mesh.cylinder(Placement::translate({x, upperArmHeight + 0.05f, 0}), 0.04f, 0.15f, 6);
    for (float x : {-lowerInsulatorX, lowerInsulatorX})
        mesh.cylinder(Placement::translate({x, lowerArmHeight + 0.05f, 0}), 0.04f, 0.15f, 6);
    mesh.beginBin(); // sluiceBin: the iron boulder the iron falls on (where the stream's
                     // sphere bounces it), and the sluice gate across the river
    mesh.sphere(Placement::translate({0.0f, 1.7f, 21.0f}), 9.5f, 16, 32, {6.0f, 3.0f});
    for (float x : {-10.0f, 10.0f})
        mesh.box(Placement::translate({x, 2.5f, -40.0f}), {0.6f, 6.0f, 0.6f});
    mesh.box(Placement::translate({0, 5.2f, -40.0f}), {21.0f, 0.5f, 0.5f});
    mesh.box(Placement::translate({0, 0.6f, -40.0f}), {19.0f, 1.6f, 0.15f}, {4.0f, 1.0f});
    for (int i = 0; i < 4; ++i)
        mesh.cylinder(Placement::translate({-6.0f + 4.0f * float(i), 1.2f, -40.0f}), 0.12f, 4.2f, 8);
    std::vector<Vec3> fiddleCentre;
    for (int j = 0; j < fiddleBins.count(); ++j) { // fiddle pieces modelled at their pivots
        const Vec3 c{-5.0f + 2.0f * float(j), 3.0f + 0.5f * float(j % 2), -28.0f + 7.0f * float(j)};
        fiddleCentre.push_back(c);
        mesh.beginBin();
        const std::vector<Vec2> outline = cutOutline(Cut::Fiddle, 4.0f, pi * 0.5f);
        const float rect[4] = {-1.4f, -2.0f, 1.4f, 2.0f};
        mesh.slab(Placement::translate(c), outline, 0.12f, rect);
    }
    mesh.beginBin(); // bridgeBin: footbridge
    mesh.box(Placement::translate({0, 2.6f, -18.0f}), {24.0f, 0.3f, 2.2f}, {6.0f, 1.0f});
    for (float z : {-19.0f, -17.0f}) {
        mesh.box(Placement::translate({0, 3.6f, z}), {24.0f, 0.12f, 0.12f}, {6.0f, 1.0f});
        for (int i = 0; i < 7; ++i)
            mesh.box(Placement::translate({-12.0f + 4.0f * float(i), 3.1f, z}), {0.12f, 1.1f, 0.12f});
    }

    LwsScene scene;
    scene.add(nullItem("Spare0"));
    scene.add(nullItem("Spare1"));
    // Plates: the left ones float down the left of the current, the right ones the right.
    for (int i = leftPlateItems.first; i <= rightPlateItems.last; ++i) {
        const bool left = leftPlateItems.contains(i);
        const int k = left ? i - leftPlateItems.first : rightPlateItems.last - i;
        const float start = ruduRange.start + 4.0f + 2.5f * float(i - leftPlateItems.first);
        LwsItem p = objectLayer(meshFile, plateBin + 1);
        p.still({left ? -3.5f : 3.5f, 0.0f, -60.0f + 9.0f * float(k)});
        const float turn = (i % 2 ? 1.0f : -1.0f) * 2.0f * pi;
        p.channel(Heading).keys = {{0.0f, start, Linear}, {turn, start + 26.0f, Linear}};
        p.channel(Bank).keys = {{0.0f, start, TCB}, {0.25f, start + 8.0f, TCB}, {-0.2f, start + 18.0f, TCB}, {0.0f, start + 26.0f, TCB}};
        for (int c : {ScaleX, ScaleY, ScaleZ})
            p.channel(c).keys = {{0.0f, start, TCB}, {1.0f, start + 2.0f, TCB}, {1.0f, start + 10.0f, TCB}};
        scene.add(p);
    }
    // Poles rise out of the bank one after the other and stand until the scene's last
    // beats; their y channels also time the wires, so each holds its last key late enough
    // for the wires to hang to the end. The third pole bursts once the pieces are gone.
    for (int k = 0; k < poleItems.count(); ++k) {
        LwsItem pole = objectLayer(meshFile, poleBin + 1);
        const Vec3 at{14.0f + rnd.signedUnit() * 0.4f, 0.0f, -60.0f + 11.0f * float(k)};
        pole.still(at);
        const float risen = ruduRange.start + 6.0f + 2.0f * float(k);
        pole.channel(PosY).keys = {{-9.0f, risen - 4.0f, TCB}, {0.0f, risen, TCB}, {0.0f, 180.0f + 0.5f * float(k), TCB}};
        if (poleItems.first + k == burstingPoleItem)
            pole.channel(PosX).keys = {{at.x, 0.0f, Linear}, {at.x, poleBurstBeat, Linear}};
        scene.add(pole);
    }
    LwsItem spare = nullItem("Spare30"); // times the stop of the wire that reads it
    spare.channel(PosY).keys = {{0.0f, ruduRange.start, Linear}, {0.0f, 180.0f, Linear}};
    scene.add(spare);
    // Fiddle pieces, on the layers of fiddleBins: drop in from the sky, turn, hover, burst.
    for (int j = 0; j < fiddleItems.count(); ++j) {
        const float t0 = ruduRange.start + 8.0f + 6.0f * float(j);
        const Vec3 c = fiddleCentre[size_t(j)];
        LwsItem f = objectLayer(meshFile, fiddleBins.first + j + 1);
        f.pivot = c;
        f.still(c);
        keyPath(f, {{t0, c + Vec3{0, 30.0f, -20.0f}}, {t0 + 6.0f, c}, {t0 + 13.0f, c + Vec3{0, 1.5f, 2.0f}}, {t0 + 20.0f, c + Vec3{0, 0.5f, 4.0f}}});
        f.channel(Heading).keys = {{pi, t0, TCB}, {0.0f, t0 + 6.0f, TCB}, {0.6f, t0 + 20.0f, TCB}};
        f.channel(Pitch).keys = {{-1.2f, t0, TCB}, {0.0f, t0 + 6.0f, TCB}, {0.3f, t0 + 20.0f, TCB}};
        scene.add(f);
    }
    scene.add(nullItem("Spare37"));
    // Tube paths: the thin ones carry lights from the poles over the water, the others
    // wind along the banks.
    for (int k = 0; k < tubeItems.count(); ++k) {
        const float start = ruduRange.start + 10.0f + 3.0f * float(k), len = 18.0f + 2.0f * float(k % 3);
        std::vector<PathKey> keys;
        for (int i = 0; i <= 6; ++i) {
            const float t = float(i) / 6.0f;
            Vec3 p;
            if (lightTubeItems.contains(tubeItems.first + k))
                p = {14.0f - 26.0f * t, 5.0f + 3.0f * std::sin(t * pi), -50.0f + 22.0f * float(k) + 10.0f * std::sin(t * 2.0f * pi)};
            else
                p = {(k % 2 ? -1.0f : 1.0f) * (11.0f + 2.0f * std::sin(t * 5.0f)), 1.0f + 1.5f * std::sin(t * 3.0f + float(k)),
                     -70.0f + 130.0f * t + float(k)};
            keys.push_back({start + len * t, p});
        }
        LwsItem w = nullItem("Tube" + std::to_string(k));
        keyPath(w, keys);
        scene.add(w);
    }
    scene.add(nullItem("Spare48"));
    // Point lights along the river; two of them drift.
    const Vec3 lightColour[6] = {{1.0f, 0.8f, 0.55f}, {0.55f, 0.75f, 1.0f}, {1.0f, 0.6f, 0.4f}, {0.7f, 1.0f, 0.8f}, {1.0f, 0.9f, 0.7f}, {0.6f, 0.7f, 1.0f}};
    for (int i = 0; i < lightItems.count(); ++i) {
        LwsItem l = light("Lamp" + std::to_string(i), lightColour[i], 1.6f, 24.0f);
        const Vec3 at{(i % 2 ? 7.0f : -7.0f), 5.0f + float(i % 3), -55.0f + 20.0f * float(i)};
        l.still(at);
        if (i == 1 || i == 4)
            keyPath(l, {{ruduRange.start, at}, {160.0f, at + Vec3{-6.0f, 2.0f, 10.0f}}, {ruduRange.end, at}});
        scene.add(l);
    }
    // Cameras: low over the water looking upstream to the boulder, then up over the bank.
    std::vector<CameraKey> cam = {{ruduRange.start, {0, 4.0f, -85.0f}, {0, 3.0f, 0}},
                                  {144.0f, {-5.0f, 6.0f, -60.0f}, {0, 3.0f, -10.0f}},
                                  {160.0f, {-7.0f, 8.0f, -30.0f}, {0, 5.0f, 20.0f}},
                                  {176.0f, {8.0f, 12.0f, -22.0f}, {2.0f, 4.0f, 10.0f}},
                                  {ruduRange.end, {16.0f, 16.0f, -5.0f}, {0, 4.0f, 15.0f}}};
    LwsItem c = camera();
    keyCamera(c, cam);
    scene.add(c); // captureCameraItem
    scene.add(c); // cameraItem
    return mesh.write(models + "/" + meshFile) && scene.write(scenes + "/" + sceneFile);
}
