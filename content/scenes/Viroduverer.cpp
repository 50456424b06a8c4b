// Viroduverer: the harvest. viroduvererA-1.rmsh: road pieces (bins 0-3) and roadside
// fences (4-10), the terrain patch placed twice by the scene (11), the Gudbrandsdal
// carving card (12), street lamp (13), road sign (14), grass patch (15), fiddler card
// (16). harvesterA-1.rmsh: body, front wheels, cab, rear wheels, header, reel (bins 0-5),
// modelled in the harvester's own frame. minnesteinA-1.rmsh: the memorial stone (bin 0).
// viroduverer.lws: road pieces 0-24 (in chains of five), carvings 25-38, lamps 39-66,
// spare 67, signs 68-74, harvester parts 75-80, grass 81-84, snake paths 85-96, fiddlers
// 97-132, the stone offset 133, stones 134-136, the light's path 137, capture camera 138,
// camera 139.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include "content/gen/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265f;
const char* const landFile = "viroduvererA-1.lwo";
const Vec3 landOffset{55.75f, 8.02f, 49.95f};

float roadX(float z)
{
    return 8.0f * std::sin(z / 60.0f);
}

float ground(float x, float z)
{
    const float d = std::fabs(x - roadX(z));
    const float hills = 3.0f * std::sin(x * 0.03f) * std::sin(z * 0.025f) + 1.5f * std::sin(x * 0.11f + z * 0.07f);
    return -0.3f + std::max(0.0f, hills) * std::min(1.0f, std::max(0.0f, (d - 8.0f) / 20.0f));
}

// Harvester position along the road at a beat: from z = -30 at 263 to z = 200 at 368.
Vec3 harvesterAt(float beat)
{
    const float z = -30.0f + 230.0f * std::clamp((beat - 263.0f) / 105.0f, 0.0f, 1.0f);
    return {roadX(z), 1.6f, z};
}

float roadHeading(float z)
{
    return std::atan2(roadX(z + 1.0f) - roadX(z - 1.0f), 2.0f);
}

} // namespace

bool buildViroduverer(const std::string& models, const std::string& scenes)
{
    Random rnd("viroduverer");
    MeshBuilder land;
    for (int b = 0; b < 4; ++b) { // road pieces along local +z
        land.beginBin();
        land.box(Placement::translate({0, -0.15f, 0}), {7.0f, 0.3f, 10.2f}, {1.0f, 1.5f});
        land.box(Placement::translate({-3.7f, -0.2f, 0}), {0.4f, 0.25f, 10.2f}, {0.1f, 1.5f});
        land.box(Placement::translate({3.7f, -0.2f, 0}), {0.4f, 0.25f, 10.2f}, {0.1f, 1.5f});
        if (b % 2)
            land.box(Placement::translate({0, 0.02f, 0}), {0.25f, 0.02f, 4.0f}, {0.1f, 1.0f});
    }
    for (int b = 4; b <= 10; ++b) { // fences
        land.beginBin();
        for (int i = 0; i < 5; ++i)
            land.box(Placement::translate({0, 0.6f, float(i) * 2.0f}), {0.15f, 1.2f, 0.15f});
        land.box(Placement::translate({0, 1.0f, 4.0f}), {0.08f, 0.1f, 8.4f});
    }
    land.beginBin(); // 11: terrain in the patch's own frame
    land.grid(Placement::translate({0, 0, 30.0f}), 320.0f, 260.0f, 80, 65,
              [](float lx, float lz) { return ground(lx + landOffset.x, lz + 30.0f + landOffset.z) - landOffset.y; }, {10.0f, 10.0f});
    land.beginBin(); // 12: carving card
    card(land, Placement{}, 5.0f, 5.0f);
    land.beginBin(); // 13: street lamp, light head at (0.8, 5.5, 0)
    land.cylinder(Placement{}, 0.09f, 5.8f, 8);
    land.box(Placement::translate({0.45f, 5.75f, 0}), {0.9f, 0.08f, 0.08f});
    land.lathe(Placement::translate({0.8f, 5.5f, 0}), {{0.0f, 0.0f}, {0.25f, 0.05f}, {0.18f, 0.25f}, {0.0f, 0.28f}}, 10);
    land.beginBin(); // 14: road sign on two posts
    for (float x : {-1.6f, 1.6f})
        land.cylinder(Placement::translate({x, 0, -0.05f}), 0.06f, 2.2f, 6);
    card(land, Placement::translate({0, 2.0f, 0.02f}), 4.0f, 2.0f);
    land.beginBin(); // 15: grass patch around its origin
    for (int i = 0; i < 500; ++i) {
        const float x = rnd.range(-6.0f, 6.0f), z = rnd.range(-8.0f, 8.0f);
        card(land, Placement::yaw(rnd.range(0.0f, pi)).then(Placement::translate({x, 0, z})), rnd.range(0.3f, 0.6f), rnd.range(0.6f, 1.2f));
    }
    land.beginBin(); // 16: fiddler card, one animation frame wide
    card(land, Placement{}, 1.2f, 1.8f);

    MeshBuilder harvester;
    harvester.beginBin(); // body
    harvester.box(Placement::translate({0, 0.6f, -1.0f}), {3.2f, 2.2f, 6.5f}, {2.0f, 2.0f});
    harvester.box(Placement::translate({0, 2.2f, -2.5f}), {2.6f, 1.2f, 3.0f});
    harvester.beginBin(); // front wheels
    for (float x : {-1.9f, 1.9f})
        harvester.cylinder(Placement::roll(pi * 0.5f).then(Placement::translate({x + (x > 0 ? 0.0f : 0.0f), -0.3f, 1.3f})), 1.3f, 0.6f, 16);
    harvester.beginBin(); // cab
    harvester.box(Placement::translate({0, 2.6f, 1.2f}), {2.2f, 1.8f, 1.8f});
    for (float x : {-2.16f, 2.16f})
        harvester.cylinder(Placement::translate({x, 1.8f, -3.5f}), 0.15f, 2.4f, 8);
    harvester.beginBin(); // rear wheels
    for (float x : {-1.6f, 1.6f})
        harvester.cylinder(Placement::roll(pi * 0.5f).then(Placement::translate({x, -0.6f, -3.6f})), 0.9f, 0.5f, 14);
    harvester.beginBin(); // header in front, low
    harvester.box(Placement::translate({0, -0.9f, 3.6f}), {6.0f, 0.8f, 1.6f}, {3.0f, 1.0f});
    harvester.beginBin(); // reel above the header
    for (int i = 0; i < 6; ++i)
        harvester.box(Placement::translate({0, 0.3f, 3.9f}).then(Placement::pitch(float(i) * pi / 3.0f)), {5.6f, 0.08f, 0.9f});

    MeshBuilder stone;
    stone.beginBin();
    stone.lathe(Placement{}, {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.55f, 0.6f}, {0.45f, 1.6f}, {0.2f, 2.0f}, {0.0f, 2.05f}}, 12);

    LwsScene scene;
    // Road pieces 0-24 in chains of five: a chain's first piece is placed in the world,
    // each next one relative to the piece before it.
    Vec3 parentPos;
    float parentHeading = 0.0f;
    for (int i = 0; i < 25; ++i) {
        const float z = -40.0f + 10.0f * float(i) + 5.0f;
        const Vec3 world{roadX(z), 0.0f, z};
        const float heading = roadHeading(z);
        LwsItem piece = objectLayer(landFile, 1 + i % 4);
        if (i % 5 == 0) {
            piece.still(world, {heading, 0, 0});
        } else {
            piece.parent = i - 1;
            const Vec3 d = world - parentPos;
            const float c = std::cos(-parentHeading), s = std::sin(-parentHeading);
            piece.still({d.x * c + d.z * s, d.y, -d.x * s + d.z * c}, {heading - parentHeading, 0, 0});
        }
        parentPos = world;
        parentHeading = heading;
        scene.add(piece);
    }
    for (int i = 0; i < 14; ++i) { // carvings 25-38
        const float z = -10.0f + 15.0f * float(i), side = i % 2 ? 1.0f : -1.0f;
        const Vec3 at{roadX(z) + side * rnd.range(12.0f, 30.0f), 0.0f, z};
        scene.add(objectLayer(landFile, 13).still({at.x, ground(at.x, at.z) - 0.2f, at.z}, {rnd.range(-0.5f, 0.5f), 0, 0}));
    }
    for (int i = 0; i < 28; ++i) { // lamps 39-66 on both sides, arms over the road
        const float z = -35.0f + 17.0f * float(i / 2), side = i % 2 ? 1.0f : -1.0f;
        const float h = roadHeading(z) + (side > 0 ? pi : 0.0f); // the arm reaches over the road
        scene.add(objectLayer(landFile, 14).still({roadX(z) + side * 4.6f, 0.0f, z}, {h, 0, 0}));
    }
    scene.add(nullItem("Spare67"));
    for (int i = 0; i < 7; ++i) { // signs 68-74 facing the oncoming harvester
        const float z = 0.0f + 30.0f * float(i);
        scene.add(objectLayer(landFile, 15).still({roadX(z) + 5.5f, 0.0f, z}, {roadHeading(z) + pi, 0, 0}));
    }
    // Harvester parts 75-80: the body drives the road; 76, 78, 79, 80 hang from it and
    // turn about their pivots; 77 (the cab, which also carries the exhaust pipes) follows
    // the same path on its own.
    std::vector<PathKey> drive;
    LwsChannel heading;
    for (int i = 0; i <= 21; ++i) {
        const float b = 263.0f + 5.0f * float(i);
        drive.push_back({b, harvesterAt(b)});
        heading.key(b, roadHeading(harvesterAt(b).z), TCB);
    }
    const Vec3 pivots[6] = {{0, 0, 0}, {0, -0.3f, 1.3f}, {0, 0, 0}, {0, -0.6f, -3.6f}, {0, -0.9f, 3.0f}, {0, 0.3f, 3.9f}};
    for (int p = 0; p < 6; ++p) {
        LwsItem part = objectLayer("harvesterA-1.lwo", p + 1);
        part.pivot = pivots[p];
        if (p == 0 || p == 2) {
            keyPath(part, drive);
            part.channel(Heading) = heading;
        } else {
            part.parent = 75;
            keyPath(part, {{263.0f, pivots[p]}, {368.0f, pivots[p]}});
            const float turns = p == 4 ? 0.0f : (p == 5 ? 60.0f : 40.0f);
            part.channel(Pitch).keys = {{0.0f, 263.0f, Linear}, {turns * 2.0f * pi, 368.0f, Linear}};
            if (p == 4)
                part.channel(Pitch).keys = {{0.0f, 263.0f, TCB}, {0.15f, 300.0f, TCB}, {-0.1f, 340.0f, TCB}, {0.0f, 368.0f, TCB}};
        }
        scene.add(part);
    }
    for (int i = 0; i < 4; ++i) { // grass 81-84 along the harvester's way
        const float z = 20.0f + 40.0f * float(i);
        scene.add(objectLayer(landFile, 16).still({roadX(z) + (i % 2 ? 9.0f : -9.0f), 0.0f, z}));
    }
    for (int k = 0; k < 12; ++k) { // snake paths 85-96
        const float start = 300.0f + 5.0f * float(k), z0 = harvesterAt(start).z + 10.0f;
        std::vector<PathKey> keys;
        for (int i = 0; i <= 6; ++i) {
            const float t = float(i) / 6.0f;
            keys.push_back({start + 24.0f * t, {roadX(z0) + (k % 2 ? 1.0f : -1.0f) * (6.0f + 10.0f * std::sin(t * pi * 2.0f + float(k))), 0.8f,
                                                z0 + 30.0f * t}});
        }
        LwsItem s = nullItem("Snake" + std::to_string(k));
        keyPath(s, keys);
        scene.add(s);
    }
    for (int i = 0; i < 36; ++i) { // fiddlers 97-132 in a field beside the road
        const float z = 80.0f + 4.0f * float(i / 6), x = roadX(z) + 10.0f + 3.0f * float(i % 6) + rnd.signedUnit() * 0.6f;
        scene.add(objectLayer(landFile, 17).still({x, ground(x, z), z}));
    }
    scene.add(nullItem("StoneOffset").still({0, 3.2f, 0}, {0.3f, 0, 0}, {0.6f, 0.6f, 0.6f}));
    for (int i = 0; i < 3; ++i) { // stones 134-136
        const float z = 60.0f + 50.0f * float(i);
        scene.add(objectLayer("minnesteinA-1.lwo", 1).still({roadX(z) - 12.0f, 0.0f, z}, {0.4f * float(i), 0, 0}, {2.0f, 2.0f, 2.0f}));
    }
    LwsItem sun = nullItem("SunPath");
    std::vector<PathKey> sunKeys = drive;
    for (PathKey& k : sunKeys)
        k.position = k.position + Vec3{30.0f, 25.0f, 20.0f};
    keyPath(sun, sunKeys);
    scene.add(sun);
    std::vector<CameraKey> cam;
    for (int i = 0; i <= 21; ++i) {
        const float b = 263.0f + 5.0f * float(i);
        const Vec3 h = harvesterAt(b);
        const float a = 0.8f + 0.05f * float(i);
        cam.push_back({b, h + Vec3{std::sin(a) * 16.0f, 7.0f + 2.0f * std::sin(b * 0.05f), -std::cos(a) * 16.0f}, h + Vec3{0, 1.0f, 3.0f}});
    }
    LwsItem c = camera();
    keyCamera(c, cam);
    scene.add(c);
    scene.add(c);
    return land.write(models + "/viroduvererA-1.rmsh") && harvester.write(models + "/harvesterA-1.rmsh") &&
           stone.write(models + "/minnesteinA-1.rmsh") && scene.write(scenes + "/viroduverer.lws");
}
