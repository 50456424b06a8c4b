// Viroduverer: the harvest. viroduvererA-1.rmsh: road pieces (bins 0-3) and roadside
// fences (4-10), the terrain patch placed twice by the scene (11), the Gudbrandsdal
// carving card (12), street lamp (13), road sign (14), grass patch (15), fiddler card
// (16). harvesterA-1.rmsh: a combine harvester as body (with grain tank and unloading
// auger), large front wheels, cab (with the exhaust stacks), small rear wheels, header and
// reel (bins 0-5), modelled in the harvester's own frame. minnesteinA-1.rmsh: the memorial stone (bin 0).
// viroduverer.lws: road pieces (in chains of five), carvings, lamps, a spare, signs,
// harvester parts, grass, snake paths, fiddlers, the stone offset, stones, the light's
// path, the capture camera and the camera. The numbers are in content/show/Viroduverer.h.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include "content/gen/Image.h"
#include "content/gen/Random.h"
#include "content/show/Viroduverer.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const Vec3 landOffset{viroduverer::nearTerrainOffset[0], viroduverer::nearTerrainOffset[1], viroduverer::nearTerrainOffset[2]};
// How much lower the far patch lies (nearTerrainOffset's y less farTerrainPosition's), and a
// little more against flicker.
constexpr float farPatchDrop = 9.3f;


float roadX(float z)
{
    return 8.0f * std::sin(z / 60.0f);
}

// Flat sand by the road, low hills beyond it, and from some thirty units out dunes that
// grow with the distance: long crests winding across the land, sharp on top, so that the
// far land reads as a dune sea against the night sky.
float ground(float x, float z)
{
    const float d = std::fabs(x - roadX(z));
    const float hills = 3.0f * std::sin(x * 0.03f) * std::sin(z * 0.025f) + 1.5f * std::sin(x * 0.11f + z * 0.07f);
    const float crest = 1.0f - std::fabs(std::sin(x * 0.045f + 0.6f * std::sin(z * 0.013f) + 0.35f * std::sin(z * 0.021f + x * 0.01f)));
    const float dunes = std::clamp((d - 30.0f) / 80.0f, 0.0f, 1.0f) * (2.0f + 11.0f * crest * crest);
    return -0.3f + std::max(0.0f, hills) * std::clamp((d - 8.0f) / 20.0f, 0.0f, 1.0f) + dunes;
}

// Harvester position along the road at a beat: from z = -30 at the scene's start to
// z = 200 at its end.
Vec3 harvesterAt(float beat)
{
    const BeatRange& r = viroduvererRange;
    const float z = -30.0f + 230.0f * std::clamp((beat - r.start) / (r.end - r.start), 0.0f, 1.0f);
    return {roadX(z), 1.6f, z};
}

float roadHeading(float z)
{
    return std::atan2(roadX(z + 1.0f) - roadX(z - 1.0f), 2.0f);
}


// The combine harvester, in its own frame: +z ahead, the body's origin 1.6 above the
// ground. Its program tells the surfaces apart by the whole part of u / 4 (see
// harvesterSurface in the program); the scene's emitters and pipes start at the tops of
// the two exhaust stacks, (+-2.16, 4.2, -3.5).
enum HarvesterSurface { Paint, Rubber, Glass, Steel, Accent };

class HarvesterParts {
public:
    explicit HarvesterParts(MeshBuilder& mesh) : mesh(mesh) {}

    // Adds what `part` builds as the given surface.
    template <class Part>
    void in(HarvesterSurface surface, Part part)
    {
        const size_t first = mesh.vertexCount();
        part();
        mesh.offsetUVs(first, {4.0f * float(surface), 0.0f});
    }

    // A cylinder of `radius` and `width` lying along x, centred on `at`.
    void axle(Vec3 at, float radius, float width, int sides)
    {
        mesh.cylinder(Placement::translate({0, -width * 0.5f, 0}).then(Placement::roll(pi * 0.5f)).then(Placement::translate(at)),
                      radius, width, sides);
    }

    // A tyre with tread bars and a painted rim with a steel hub, its axle along x.
    void wheel(Vec3 at, float radius, float width, int lugs)
    {
        const Placement onAxle = Placement::roll(pi * 0.5f).then(Placement::translate(at));
        const float w = width * 0.5f, inner = radius * 0.62f;
        in(Rubber, [&] {
            mesh.lathe(onAxle, {{inner, -w}, {radius * 0.93f, -w}, {radius, -w * 0.7f}, {radius, w * 0.7f}, {radius * 0.93f, w}, {inner, w}},
                       24, {3.0f, 1.0f});
            for (int i = 0; i < lugs; ++i) // tread bars, leaning alternately
                mesh.box(Placement::translate({0, radius + 0.02f, 0})
                             .then(Placement::yaw(0.35f * (i % 2 ? 1.0f : -1.0f)))
                             .then(Placement::pitch(2.0f * pi * float(i) / float(lugs)))
                             .then(Placement::translate(at)),
                         {width * 0.8f, 0.1f, 0.16f});
        });
        in(Paint, [&] { axle(at, inner, width * 0.8f, 18); });
        in(Steel, [&] { axle(at, radius * 0.25f, width * 1.05f, 10); });
    }

    void tube(const std::vector<Vec3>& path, float radius)
    {
        mesh.tube(path, std::vector<float>(path.size(), radius), 10, 1.0f);
    }

private:
    MeshBuilder& mesh;
};

void buildHarvester(MeshBuilder& mesh)
{
    HarvesterParts parts(mesh);
    mesh.beginBin(); // body: threshing body, grain tank, feeder, engine deck, unloading auger
    parts.in(Paint, [&] {
        mesh.box(Placement::translate({0, 0.9f, -1.8f}), {3.0f, 3.0f, 6.6f});                                // threshing body
        mesh.box(Placement::translate({0, 3.0f, -1.5f}), {2.9f, 1.2f, 3.2f});                               // grain tank
        mesh.box(Placement::pitch(0.45f).then(Placement::translate({0, -0.35f, 2.15f})), {1.7f, 0.9f, 1.9f}); // feeder house
        for (float x : {-1.0f, 1.0f}) // the reel's arms, from the body's shoulders to the reel's ends
            parts.tube({{x * 1.5f, 1.9f, 1.2f}, {x * 2.3f, 1.3f, 2.6f}, {x * 2.9f, 0.3f, 3.9f}}, 0.09f);
    });
    parts.in(Steel, [&] {
        mesh.box(Placement::translate({0, 3.68f, -1.5f}), {3.2f, 0.16f, 3.5f});  // the tank's rim
        mesh.box(Placement::translate({0, 2.65f, -4.25f}), {2.7f, 0.5f, 1.7f});  // engine deck
        mesh.box(Placement::translate({0, 1.0f, -5.15f}), {2.5f, 2.3f, 0.12f});  // radiator grille
        mesh.box(Placement::translate({0, -0.35f, -5.45f}), {2.2f, 0.6f, 0.7f}); // straw chopper
        mesh.box(Placement::translate({0, -0.75f, -1.8f}), {2.7f, 0.5f, 6.2f});  // frame
        mesh.box(Placement::translate({0, -0.3f, 1.3f}), {3.3f, 0.35f, 0.35f});  // front axle beam
        mesh.box(Placement::translate({0, -0.6f, -3.6f}), {2.9f, 0.3f, 0.3f});   // rear axle
        for (int i = 0; i < 7; ++i) // louvres in the side panels
            for (float x : {-1.52f, 1.52f})
                mesh.box(Placement::translate({x, 1.2f, -4.4f + 0.35f * float(i)}), {0.05f, 1.3f, 0.12f});
        // Unloading auger folded along the left side, from the tank's back corner to a spout
        // ahead of the cab.
        parts.tube({{-1.3f, 3.2f, -2.9f}, {-1.85f, 3.55f, -2.6f}, {-1.95f, 3.6f, -1.0f}, {-1.95f, 3.6f, 1.5f}, {-1.95f, 3.55f, 2.7f}}, 0.2f);
        mesh.cylinder(Placement::translate({-1.95f, 2.9f, 2.75f}), 0.16f, 0.7f, 8); // its spout
        // Ladder up the left side to the cab.
        for (float z : {1.55f, 2.0f})
            mesh.box(Placement::translate({-1.62f, 0.5f, z}), {0.06f, 3.7f, 0.06f});
        for (int i = 0; i < 7; ++i)
            mesh.box(Placement::translate({-1.62f, -1.1f + 0.5f * float(i), 1.78f}), {0.05f, 0.05f, 0.45f});
    });
    parts.in(Accent, [&] {
        for (float x : {-1.0f, 1.0f}) // a stripe along each side of the body
            mesh.box(Placement::translate({x * 1.51f, 2.25f, -1.8f}), {0.03f, 0.14f, 6.4f});
    });

    mesh.beginBin(); // front wheels, large
    for (float x : {-1.95f, 1.95f})
        parts.wheel({x, -0.3f, 1.3f}, 1.3f, 0.75f, 20);

    mesh.beginBin(); // cab with its windows and roof, and the two exhaust stacks
    parts.in(Paint, [&] {
        mesh.box(Placement::translate({0, 2.75f, 1.0f}), {2.2f, 0.7f, 1.9f});  // the cab's foot below the glass
        for (float x : {-1.0f, 1.0f})
            for (float z : {0.12f, 1.88f}) // corner posts
                mesh.box(Placement::translate({x * 1.04f, 3.65f, z}), {0.12f, 1.1f, 0.12f});
    });
    parts.in(Glass, [&] {
        mesh.box(Placement::translate({0, 3.65f, 1.95f}), {2.0f, 1.1f, 0.05f});   // windscreen
        mesh.box(Placement::translate({0, 3.65f, 0.08f}), {2.0f, 1.1f, 0.05f});   // rear window
        for (float x : {-1.0f, 1.0f})
            mesh.box(Placement::translate({x * 1.05f, 3.65f, 1.0f}), {0.05f, 1.1f, 1.66f}); // side windows
    });
    parts.in(Accent, [&] {
        mesh.box(Placement::translate({0, 4.3f, 1.0f}), {2.5f, 0.2f, 2.3f});   // roof
        mesh.box(Placement::translate({0.6f, 4.5f, 0.4f}), {0.22f, 0.2f, 0.22f}); // beacon
    });
    parts.in(Steel, [&] {
        for (float x : {-1.0f, 1.0f}) {
            mesh.box(Placement::translate({x * 1.45f, 3.7f, 1.9f}), {0.7f, 0.05f, 0.05f}); // mirror arm
            mesh.box(Placement::translate({x * 1.78f, 3.65f, 1.9f}), {0.05f, 0.4f, 0.25f}); // mirror
        }
        for (float x : {-2.16f, 2.16f}) { // exhaust stacks on brackets from the engine deck
            mesh.cylinder(Placement::translate({x, 1.8f, -3.5f}), 0.15f, 2.4f, 10);
            mesh.lathe(Placement::translate({x, 4.0f, -3.5f}), {{0.15f, 0.0f}, {0.22f, 0.2f}, {0.0f, 0.2f}}, 10);
            mesh.box(Placement::translate({x * 0.84f, 2.7f, -3.5f}), {0.7f, 0.12f, 0.12f});
        }
    });

    mesh.beginBin(); // rear wheels, small, steering
    for (float x : {-1.85f, 1.85f})
        parts.wheel({x, -0.6f, -3.6f}, 0.9f, 0.5f, 14);

    mesh.beginBin(); // header: the cutting platform, low and wide
    parts.in(Steel, [&] {
        mesh.box(Placement::translate({0, -1.3f, 3.7f}), {6.0f, 0.1f, 1.6f});   // floor
        mesh.box(Placement::translate({0, -1.33f, 4.55f}), {6.0f, 0.06f, 0.16f}); // cutter bar
        parts.axle({0, -0.95f, 3.4f}, 0.25f, 5.7f, 12);                         // cross auger
        for (int i = 0; i < 11; ++i)                                              // its flighting
            parts.axle({-2.6f + 0.52f * float(i), -0.95f, 3.4f}, 0.42f, 0.05f, 12);
    });
    parts.in(Paint, [&] {
        mesh.box(Placement::translate({0, -0.7f, 2.95f}), {6.0f, 1.3f, 0.12f}); // back wall
        for (float x : {-3.0f, 3.0f}) {
            mesh.box(Placement::translate({x, -0.85f, 3.75f}), {0.1f, 0.9f, 1.7f}); // end plates
            // Crop dividers pointing ahead.
            mesh.lathe(Placement::pitch(pi * 0.5f).then(Placement::translate({x, -1.2f, 4.5f})), {{0.22f, 0.0f}, {0.0f, 0.9f}}, 8);
        }
    });
    parts.in(Accent, [&] { mesh.box(Placement::translate({0, -0.02f, 2.95f}), {6.02f, 0.1f, 0.16f}); });

    mesh.beginBin(); // reel: bats on spokes round its shaft, tines hanging from the bats
    const Vec3 reel{0, 0.3f, 3.9f};
    parts.in(Steel, [&] {
        parts.axle(reel, 0.08f, 5.8f, 8);
        for (int i = 0; i < 6; ++i) {
            const Placement turn = Placement::pitch(float(i) * pi / 3.0f).then(Placement::translate(reel));
            for (float x : {-2.7f, 0.0f, 2.7f})
                mesh.box(Placement::translate({x, 0.33f, 0}).then(turn), {0.06f, 0.66f, 0.06f}); // spokes
            for (int t = 0; t < 14; ++t)
                mesh.box(Placement::translate({-2.6f + 0.4f * float(t), 0.62f, 0.12f}).then(turn), {0.025f, 0.35f, 0.025f}); // tines
        }
    });
    parts.in(Accent, [&] {
        for (int i = 0; i < 6; ++i)
            mesh.box(Placement::translate({0, 0.68f, 0}).then(Placement::pitch(float(i) * pi / 3.0f)).then(Placement::translate(reel)),
                     {5.6f, 0.08f, 0.22f});
    });
}

} // namespace

bool buildViroduverer(const std::string& models, const std::string& scenes)
{
    using namespace viroduverer;
    const float first = viroduvererRange.start, last = viroduvererRange.end;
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
    land.beginBin(); // terrainBin, in the patch's own frame
    // The scene lays the patch twice: here, and turned half round 300 units further on and
    // 8.88 units lower. Both reach the band 120-280 in world z; there the near patch, past
    // the road's end, sinks gently by a little more than that, so the land runs on into
    // the far patch without a step and the far patch never shows through the near one.
    land.grid(Placement::translate({0, 0, 65.0f}), 320.0f, 330.0f, 80, 83,
              [](float lx, float lz) {
                  const float z = lz + 65.0f;
                  const float sink = farPatchDrop * smoothstep(160.0f, 220.0f, z);
                  return ground(lx + landOffset.x, z + landOffset.z) - landOffset.y - sink;
              },
              {10.0f, 10.0f});
    land.beginBin(); // 12: carving card
    card(land, Placement{}, 5.0f, 5.0f);
    land.beginBin(); // 13: street lamp, light head at (0.8, 5.5, 0)
    land.cylinder(Placement{}, 0.09f, 5.8f, 8);
    land.box(Placement::translate({0.45f, 5.75f, 0}), {0.9f, 0.08f, 0.08f});
    land.lathe(Placement::translate({0.8f, 5.5f, 0}), {{0.0f, 0.0f}, {0.25f, 0.05f}, {0.18f, 0.25f}, {0.0f, 0.28f}}, 10);
    land.beginBin(); // 14: road sign on two posts, its floodlight's head at (0, 3.95, 1.4)
    for (float x : {-1.6f, 1.6f})
        land.cylinder(Placement::translate({x, 0, -0.05f}), 0.06f, 2.2f, 6);
    card(land, Placement::translate({0, 2.0f, 0.02f}), 4.0f, 2.0f);
    // A painted back, so the lettering does not show mirrored from behind, braced by two
    // rails: all mapped into the grey of the picture's aluminium edge (its left 3 texels).
    land.box(Placement::translate({0, 3.0f, -0.02f}), {4.0f, 2.0f, 0.03f}, {0.006f, 0.3f});
    for (float y : {2.55f, 3.45f})
        land.box(Placement::translate({0, y, -0.08f}), {3.7f, 0.09f, 0.07f}, {0.006f, 0.3f});
    // A floodlight on an arm above the board lights the face at night, as on big road signs.
    land.box(Placement::translate({0, 4.12f, 0.7f}), {0.05f, 0.05f, 1.4f}, {0.006f, 0.3f});
    land.box(Placement::translate({0, 4.1f, 1.4f}), {0.9f, 0.1f, 0.25f}, {0.006f, 0.3f});
    land.beginBin(); // 15: grass patch around its origin
    for (int i = 0; i < 500; ++i) {
        const float x = rnd.range(-6.0f, 6.0f), z = rnd.range(-8.0f, 8.0f);
        card(land, Placement::yaw(rnd.range(0.0f, pi)).then(Placement::translate({x, 0, z})), rnd.range(0.3f, 0.6f), rnd.range(0.6f, 1.2f));
    }
    land.beginBin(); // 16: fiddler card, one animation frame wide
    card(land, Placement{}, 1.5f, 2.2f);

    MeshBuilder harvester;
    buildHarvester(harvester);

    MeshBuilder stone;
    stone.beginBin();
    // A standing stone: a flattened, leaning slab with a rounded crown on a rough foot.
    stone.sphere(Placement::scale({0.5f, 1.05f, 0.24f}).then(Placement::roll(0.06f)).then(Placement::translate({0, 1.0f, 0})), 1.0f, 10, 14,
                 {2.0f, 2.0f});
    stone.sphere(Placement::scale({0.75f, 0.22f, 0.45f}).then(Placement::translate({0.04f, 0.05f, 0})), 1.0f, 6, 12, {2.0f, 1.0f});

    LwsScene scene;
    // Road pieces in chains of five: a chain's first piece is placed in the world, each
    // next one relative to the piece before it.
    Vec3 parentPos;
    float parentHeading = 0.0f;
    for (int i : roadItems) {
        const float z = -40.0f + 10.0f * float(i) + 5.0f;
        const Vec3 world{roadX(z), 0.0f, z};
        const float heading = roadHeading(z);
        LwsItem piece = objectLayer(landMeshFile, 1 + i % 4);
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
    for (int i = 0; i < carvingItems.count(); ++i) {
        const float z = -10.0f + 15.0f * float(i), side = i % 2 ? 1.0f : -1.0f;
        const Vec3 at{roadX(z) + side * rnd.range(12.0f, 30.0f), 0.0f, z};
        scene.add(objectLayer(landMeshFile, 13).still({at.x, ground(at.x, at.z) - 0.2f, at.z}, {rnd.range(-0.5f, 0.5f), 0, 0}));
    }
    for (int i = 0; i < lampItems.count(); ++i) { // on both sides, arms over the road
        const float z = -35.0f + 17.0f * float(i / 2), side = i % 2 ? 1.0f : -1.0f;
        const float h = roadHeading(z) + (side > 0 ? pi : 0.0f); // the arm reaches over the road
        scene.add(objectLayer(landMeshFile, 14).still({roadX(z) + side * 4.6f, 0.0f, z}, {h, 0, 0}));
    }
    scene.add(nullItem("Spare67"));
    for (int i = 0; i < signItems.count(); ++i) { // facing the oncoming harvester
        const float z = 0.0f + 30.0f * float(i);
        scene.add(objectLayer(landMeshFile, 15).still({roadX(z) + 5.5f, 0.0f, z}, {roadHeading(z) + pi, 0, 0}));
    }
    // Harvester parts: the body drives the road; the cab (the pipe item, which also
    // carries the exhaust pipes) follows the same path on its own; the others hang from
    // the body and turn about their pivots.
    std::vector<PathKey> drive;
    LwsChannel heading;
    for (int i = 0; i <= 21; ++i) {
        const float b = first + 5.0f * float(i);
        drive.push_back({b, harvesterAt(b)});
        heading.key(b, roadHeading(harvesterAt(b).z), TCB);
    }
    const Vec3 pivots[6] = {{0, 0, 0}, {0, -0.3f, 1.3f}, {0, 0, 0}, {0, -0.6f, -3.6f}, {0, -0.9f, 3.0f}, {0, 0.3f, 3.9f}};
    // Body, front wheels, cab, rear wheels, header, reel.
    static_assert(harvesterItems.count() == 6 && harvesterBodyItem == harvesterItems.first &&
                  pipeItem == harvesterItems.first + 2);
    for (int p = 0; p < harvesterItems.count(); ++p) {
        LwsItem part = objectLayer(harvesterMeshFile, p + 1);
        part.pivot = pivots[p];
        const int item = harvesterItems.first + p;
        if (item == harvesterBodyItem || item == pipeItem) {
            keyPath(part, drive);
            part.channel(Heading) = heading;
        } else {
            part.parent = harvesterBodyItem;
            keyPath(part, {{first, pivots[p]}, {last, pivots[p]}});
            const float turns = p == 4 ? 0.0f : (p == 5 ? 60.0f : 40.0f);
            part.channel(Pitch).keys = {{0.0f, first, Linear}, {turns * 2.0f * pi, last, Linear}};
            if (p == 4)
                part.channel(Pitch).keys = {{0.0f, first, TCB}, {0.15f, 300.0f, TCB}, {-0.1f, 340.0f, TCB}, {0.0f, last, TCB}};
        }
        scene.add(part);
    }
    for (int i = 0; i < grassItems.count(); ++i) { // along the harvester's way
        const float z = 20.0f + 40.0f * float(i);
        scene.add(objectLayer(landMeshFile, 16).still({roadX(z) + (i % 2 ? 9.0f : -9.0f), 0.0f, z}));
    }
    // Snakes cross the harvester's way, rising out of the sand ahead of it and diving
    // back in behind; they move faster than the machine, so each stretches out long.
    for (int k = 0; k < snakeItems.count(); ++k) {
        const float start = 300.0f + 5.0f * float(k), z0 = harvesterAt(start).z + 16.0f;
        const float side = k % 2 ? 1.0f : -1.0f;
        std::vector<PathKey> keys;
        for (int i = 0; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            const float y = -2.5f + 4.0f * std::sin(t * pi);
            keys.push_back({start + 20.0f * t, {roadX(z0) + side * (14.0f - 28.0f * t) + 4.0f * std::sin(t * pi * 3.0f + float(k)), y,
                                                z0 + 10.0f * std::sin(t * pi * 2.0f)}});
        }
        LwsItem s = nullItem("Snake" + std::to_string(k));
        keyPath(s, keys);
        scene.add(s);
    }
    // In a field on the camera's side of the road, just ahead of the harvester as they start to sink (fiddlerSinkBeat).
    for (int i = 0; i < fiddlerItems.count(); ++i) {
        const float z = harvesterAt(290.0f).z + 6.0f + 3.0f * float(i / 6), x = roadX(z) + 5.5f + 1.8f * float(i % 6) + rnd.signedUnit() * 0.4f;
        scene.add(objectLayer(landMeshFile, 17).still({x, ground(x, z), z}));
    }
    scene.add(nullItem("StoneOffset").still({0, 3.2f, 0}, {0.3f, 0, 0}, {0.6f, 0.6f, 0.6f})); // stoneOffsetItem
    for (int i = 0; i < stoneItems.count(); ++i) {
        const float z = 60.0f + 50.0f * float(i);
        const float x = roadX(z) - 12.0f;
        scene.add(objectLayer(stoneMeshFile, stoneBin + 1).still({x, ground(x, z), z}, {0.4f * float(i), 0, 0}, {2.0f, 2.0f, 2.0f}));
    }
    LwsItem sun = nullItem("SunPath");
    std::vector<PathKey> sunKeys = drive;
    for (PathKey& k : sunKeys)
        k.position = k.position + Vec3{30.0f, 25.0f, 20.0f};
    keyPath(sun, sunKeys);
    scene.add(sun); // lightPathItem
    std::vector<CameraKey> cam;
    for (int i = 0; i <= 21; ++i) {
        const float b = first + 5.0f * float(i);
        const Vec3 h = harvesterAt(b);
        const float a = 0.8f + 0.05f * float(i);
        cam.push_back({b, h + Vec3{std::sin(a) * 16.0f, 7.0f + 2.0f * std::sin(b * 0.05f), -std::cos(a) * 16.0f}, h + Vec3{0, 1.0f, 3.0f}});
    }
    LwsItem c = camera();
    keyCamera(c, cam);
    scene.add(c); // captureCameraItem
    scene.add(c); // cameraItem
    return land.write(models + "/" + landMeshFile) && harvester.write(models + "/" + harvesterMeshFile) &&
           stone.write(models + "/" + stoneMeshFile) && scene.write(scenes + "/" + sceneFile);
}
