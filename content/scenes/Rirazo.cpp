// Rirazo: the painted river. rirazoA-1.rmsh: terrain with the river channel and the
// fall, iron railings, the painted river surface mapped 0..1 over the stretch the rose
// particles rise from, iron bridge, the tetrahedron the program scales by (7, 5, 2), a
// cog wheel around its axle, grass on the banks, rocks (bin 7), sluice frame, the angel
// panel. rirazo.lws: spares, the wheels, the tube paths, spares, five point lights, a
// distant light, the camera. The numbers are in content/show/Rirazo.h.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include "content/gen/Random.h"
#include "content/show/Rirazo.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float channelFloor = 5.0f; // the river bed between the banks, above the fall
constexpr float waterLevel = 6.1f;   // below the lowest bank top beside the water
constexpr float fallLip = 18.0f;     // z where the bed drops to the lower pool
constexpr float fallDrop = 5.0f;

// How far the bed has dropped at z: 0 above the lip, fallDrop at the pool.
float fall(float z)
{
    return z < fallLip ? fallDrop * std::min(1.0f, (fallLip - z) / 3.0f) : 0.0f;
}

float terrain(float x, float z)
{
    const float ax = std::fabs(x);
    const float bank = 7.0f + 2.0f * std::min(1.0f, std::max(0.0f, (ax - 9.0f) / 4.0f)) + 0.8f * std::sin(x * 0.2f + z * 0.15f);
    float h = ax < 9.0f ? channelFloor : bank;
    h -= fall(z) * (ax < 12.0f ? 1.0f : 0.3f);
    return h + 0.5f * std::sin(x * 0.7f) * std::sin(z * 0.5f) * std::min(1.0f, ax / 9.0f);
}

// The water's height at z: level in the channel, then over the lip it runs down the fall
// a little above the bed and sinks under the pool's floor, so that no edge of the sheet
// shows.
float waterSurface(float z)
{
    constexpr float overFall = waterLevel - channelFloor;
    constexpr float poolEdge = fallLip - 3.0f;
    const float y = std::min(waterLevel, channelFloor - fall(z) + overFall);
    return z < poolEdge ? y - (poolEdge - z) * 2.0f : y;
}

} // namespace

bool buildRirazo(const std::string& models, const std::string& scenes)
{
    using namespace rirazo;
    MeshBuilder mesh;
    Random rnd("rirazo");
    mesh.beginBin(); // riverBedBin
    mesh.grid(Placement::translate({0, 0, 25.0f}), 120.0f, 110.0f, 96, 88, [](float x, float z) { return terrain(x, z + 25.0f); }, {6.0f, 6.0f});
    mesh.beginBin(); // railingBin: railings along the river
    for (float side : {-1.0f, 1.0f}) {
        mesh.box(Placement::translate({side * 9.6f, 8.4f, 31.0f}), {0.1f, 0.1f, 24.0f}, {1.0f, 8.0f});
        for (int i = 0; i < 9; ++i)
            mesh.cylinder(Placement::translate({side * 9.6f, 7.0f, 20.0f + 2.75f * float(i)}), 0.06f, 1.45f, 6);
    }
    mesh.beginBin(); // waterBin: painted surface, u across and v up the river
    // The painting spans x -8..8 and z 20..40; the sheet reaches into the banks' slopes on
    // both sides and down the fall, where the painting's edges run on.
    mesh.grid(Placement::translate({0, 0, 27.0f}), 20.0f, 26.0f, 40, 52, [](float, float z) { return waterSurface(z + 27.0f); },
              {16.0f, 20.0f}, {0.5f, 0.35f});
    mesh.beginBin(); // bridgeBin: bridge arch
    {
        std::vector<Vec3> arch;
        std::vector<float> radius;
        for (int i = 0; i <= 24; ++i) {
            const float t = float(i) / 24.0f;
            arch.push_back({-13.0f + 26.0f * t, 8.0f + 4.0f * std::sin(t * pi), 42.0f});
            radius.push_back(0.25f);
        }
        mesh.tube(arch, radius, 8, 0.5f);
        for (auto& p : arch)
            p.z = 44.0f;
        mesh.tube(arch, radius, 8, 0.5f);
        for (int i = 1; i < 12; ++i) {
            const float t = float(i) / 12.0f;
            mesh.box(Placement::translate({-13.0f + 26.0f * t, 8.0f + 4.0f * std::sin(t * pi), 43.0f}), {0.15f, 0.15f, 2.2f});
        }
    }
    mesh.beginBin(); // tetrahedronBin: small, centred where the program's scale (7, 5, 2) puts it:
    {                // over the left bank at (-9, 12, 27), between the first two lamps, clear of the view down the river;
                     // once scaled, an upright tetrahedron 2.4 high on a base 1.8 round
        const Vec3 c{-9.0f / 7.0f, 12.0f / 5.0f, 27.0f / 2.0f};
        const Vec3 v[4] = {c + Vec3{0, 0.32f, 0}, c + Vec3{-0.223f, -0.16f, -0.45f}, c + Vec3{0.223f, -0.16f, -0.45f},
                           c + Vec3{0, -0.16f, 0.9f}};
        const int faces[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
        for (const auto& f : faces)
            mesh.face(Placement{}, {v[f[0]], v[f[1]], v[f[2]]}, {{0, 0}, {1, 0}, {0.5f, 1}});
    }
    mesh.beginBin(); // wheelBin: cog wheel, axle along x through the origin
    {
        const Placement axle = Placement::roll(pi * 0.5f);
        mesh.lathe(axle, {{0.3f, -0.25f}, {1.6f, -0.25f}, {1.6f, 0.25f}, {0.3f, 0.25f}, {0.3f, -0.25f}}, 24, {6.0f, 1.0f});
        for (int i = 0; i < 12; ++i)
            mesh.box(Placement::translate({0, 1.75f, 0}).then(Placement::pitch(float(i) * pi / 6.0f)), {0.45f, 0.35f, 0.3f});
    }
    mesh.beginBin(); // grassBin: tufts of oat stalks on both banks, thickest by the water
    for (int i = 0; i < 1100; ++i) {
        const float out = rnd.unit();
        const float x = (i % 2 ? 1.0f : -1.0f) * (10.0f + 15.0f * out * out), z = rnd.range(17.0f, 50.0f);
        const float h = rnd.range(1.1f, 2.1f), w = rnd.range(0.9f, 1.6f), a = rnd.range(0.0f, pi);
        const Vec3 base{x, terrain(x, z) - 0.05f, z};
        card(mesh, Placement::yaw(a).then(Placement::translate(base)), w, h);
    }
    mesh.beginBin(); // rocks by the fall
    for (int i = 0; i < 8; ++i)
        mesh.sphere(place({rnd.range(-11.0f, 11.0f), 1.0f, rnd.range(10.0f, 17.0f)}, rnd.range(0.0f, pi), {1.0f, 0.6f, 0.8f}), rnd.range(0.8f, 1.6f), 6, 10);
    mesh.beginBin(); // sluiceBin: sluice frame at the lip of the fall
    for (float x : {-9.5f, 9.5f})
        mesh.box(Placement::translate({x, 8.5f, 19.0f}), {0.5f, 5.0f, 0.5f});
    mesh.box(Placement::translate({0, 11.0f, 19.0f}), {19.5f, 0.4f, 0.4f});
    mesh.beginBin(); // angelBin: the angel, a relief panel at the head of the river facing the viewer
    card(mesh, Placement::yaw(pi).then(Placement::translate({0, 6.5f, 47.0f})), 10.0f, 14.0f);

    LwsScene scene;
    for (int i = 0; i < wheelItems.first; ++i)
        scene.add(nullItem("Spare" + std::to_string(i)));
    for (int k = 0; k < wheelItems.count(); ++k) { // turning along the banks
        // Four on each bank, eight units apart and staggered in and out, each turned
        // three-quarters towards the river's foot, so that no two line up edge-on in the
        // views down the river.
        LwsItem w = objectLayer(meshFile, wheelBin + 1);
        const float side = k % 2 ? 1.0f : -1.0f;
        const int j = k / 2;
        const float x = side * (11.5f + 2.5f * float(j % 2)), z = 20.0f + 4.0f * float(k % 2) + 8.0f * float(j);
        const Vec3 at{x, terrain(x, z) + 1.7f, z};
        w.still(at, {0.95f + 0.14f * float(j), 0, 0});
        w.channel(PosZ).keys = {{at.z, rirazoRange.start, Linear}, {at.z, rirazoRange.end, Linear}};
        w.channel(Pitch).keys = {{0.0f, rirazoRange.start, Linear},
                                 {(k % 2 ? 1.0f : -1.0f) * 2.0f * pi * 6.0f, rirazoRange.end, Linear}};
        scene.add(w);
    }
    for (int k = 0; k < tubeItems.count(); ++k) {
        const bool thin = thinTubeItems.contains(tubeItems.first + k);
        const float start = thin ? 198.0f + 4.0f * float(k) : 204.0f + 3.0f * float(k - 5);
        const float len = thin ? 26.0f : 30.0f;
        std::vector<PathKey> keys;
        for (int i = 0; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            Vec3 p;
            if (thin) {
                const float a = t * 4.0f * pi + float(k);
                p = {std::cos(a) * (6.0f - 3.0f * t), 8.0f + 12.0f * t, 44.0f + std::sin(a) * 3.0f};
            } else {
                const float side = k % 2 ? 1.0f : -1.0f;
                p = {side * (16.0f + 4.0f * std::sin(t * 3.0f + float(k))), 9.0f + 2.0f * std::sin(t * 5.0f), 60.0f - 55.0f * t};
            }
            keys.push_back({start + len * t, p});
        }
        LwsItem w = nullItem("Horn" + std::to_string(k));
        keyPath(w, keys);
        scene.add(w);
    }
    for (int i = tubeItems.last + 1; i <= lightItems.first; ++i)
        scene.add(nullItem("Spare" + std::to_string(i)));
    const Vec3 colours[5] = {{1.0f, 0.75f, 0.5f}, {0.6f, 0.8f, 1.0f}, {1.0f, 0.55f, 0.4f}, {0.8f, 1.0f, 0.7f}, {1.0f, 0.9f, 0.8f}};
    for (int i = 0; i < 5; ++i) { // the point lights among lightItems
        LwsItem l = light("Glow" + std::to_string(i), colours[i], 0.9f, 16.0f);
        const Vec3 at{(i % 2 ? 6.0f : -6.0f), 11.0f, 22.0f + 6.0f * float(i)};
        l.still(at);
        if (i == 2)
            keyPath(l, {{rirazoRange.start, at}, {230.0f, at + Vec3{8.0f, 3.0f, 10.0f}}, {rirazoRange.end, at}});
        scene.add(l);
    }
    scene.add(light("Sun", {1.0f, 0.95f, 0.9f}, 0.5f, 100.0f, 0).still({4.6f, 26.0f, 45.0f}));
    std::vector<CameraKey> cam = {{rirazoRange.start, {0, 22.0f, -12.0f}, {0, 7.0f, 30.0f}},
                                  {212.0f, {-10.0f, 17.0f, 4.0f}, {0, 8.0f, 32.0f}},
                                  {232.0f, {8.0f, 14.0f, 12.0f}, {0, 8.0f, 34.0f}},
                                  {248.0f, {4.0f, 24.0f, 8.0f}, {0, 10.0f, 36.0f}},
                                  {rirazoRange.end, {-6.0f, 28.0f, 2.0f}, {0, 9.0f, 34.0f}}};
    LwsItem c = camera();
    keyCamera(c, cam);
    scene.add(c); // cameraItem
    return mesh.write(models + "/" + meshFile) && scene.write(scenes + "/" + sceneFile);
}
