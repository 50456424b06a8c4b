// Diruv: a domed hall with a wall of carved faces, a floor that cracks together out of a
// mirror image of the hall, an iron gyroscope turning in the middle, and six tubes that
// creep from the middle across the floor, up the wall and over the dome.
//
// diruvA-1.rmsh, one bin per layer (bin = layer - 1):
//   wall    the face wall, and its reflection below the floor
//   dome    the dome, and its reflection (a bowl) below the floor
//   floor   the floor (its cracks close over the first beats and hide the reflection)
//   iron    one iron ring of the gyroscope with its hub and studs, centred on its pivot
//   pieces  six carved face medallions hanging before the wall, each about its own pivot
// diruv.lws: spares before the first ring; the gyroscope's first ring; the tube paths
// with their head lights; the second ring (turned by the scene about the first ring's
// pivot); the medallions; eight warm lamps (each also mirrored below the floor by the
// scene); the camera. The numbers are in content/show/Diruv.h.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"
#include "content/show/Diruv.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

// The hall.
constexpr float hallRadius = 20.0f;
constexpr float wallHeight = 9.0f;
constexpr float domeRise = 16.0f;
// The gyroscope hangs at the centre.
const Vec3 gyroCentre{0.0f, 7.5f, 0.0f};
constexpr float gyroRadius = 4.2f;
// Medallions: before the wall, between the lamps.
constexpr float medallionRadius = 15.0f;
constexpr float medallionHeight = 4.6f;
constexpr float medallionSize = 3.4f;
// How far the tube paths keep off the surfaces they creep over.
constexpr float creepOffset = 0.5f;

float medallionAngle(int k) { return pi / 6.0f + float(k) * pi / 3.0f; }

Vec3 onCircle(float radius, float angle, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// The wall from the top down and the dome from the crown down: the lathe turns faces
// built that way towards the axis, the inside of the hall.
std::vector<Vec2> wallProfile() { return {{hallRadius, wallHeight}, {hallRadius, 0.0f}}; }

std::vector<Vec2> domeProfile()
{
    std::vector<Vec2> profile;
    for (int i = 16; i >= 0; --i) {
        const float a = pi * 0.5f * float(i) / 16.0f;
        profile.push_back({hallRadius * std::cos(a), wallHeight + domeRise * std::sin(a)});
    }
    return profile;
}

// The hall's surface and its reflection in the floor plane.
void mirrored(MeshBuilder& mesh, const std::vector<Vec2>& profile, int sides, Vec2 uv)
{
    mesh.lathe(Placement{}, profile, sides, uv);
    mesh.lathe(Placement::scale({1.0f, -1.0f, 1.0f}), profile, sides, uv);
}

// The floor: a disc reaching just under the wall. Its program cuts the cracks out, and
// the driver shades every fragment of such a program before the depth test, so floor
// behind the wall would cost as much as floor in sight.
void floorDisc(MeshBuilder& mesh)
{
    constexpr int sides = 64;
    constexpr float rim = hallRadius + 0.5f, tile = 10.25f;
    std::vector<Vec3> corners;
    std::vector<Vec2> uvs;
    for (int i = 0; i < sides; ++i) { // counter-clockwise seen from above
        const Vec3 p = onCircle(rim, 2.0f * pi * float(i) / float(sides), 0.0f);
        corners.push_back(p);
        uvs.push_back({p.x / tile, p.z / tile});
    }
    mesh.face(Placement{}, corners, uvs);
}

// A ring of the gyroscope standing in the xy plane around its centre, with a hub on its
// vertical axle and studs around it.
void gyroRing(MeshBuilder& mesh)
{
    const Placement at = Placement::translate(gyroCentre);
    std::vector<Vec3> ring;
    std::vector<float> thickness;
    for (int i = 0; i <= 64; ++i) {
        const float a = 2.0f * pi * float(i) / 64.0f;
        ring.push_back(at.point({gyroRadius * std::cos(a), gyroRadius * std::sin(a), 0.0f}));
        thickness.push_back(0.32f);
    }
    mesh.tube(ring, thickness, 12, 0.5f);
    // Axle through the ring's top and bottom, hub in the middle.
    mesh.cylinder(Placement::translate({0.0f, -gyroRadius, 0.0f}).then(at), 0.14f, 2.0f * gyroRadius, 10, {1.0f, 4.0f});
    mesh.sphere(at, 0.7f, 10, 16, {2.0f, 1.0f});
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * pi * (float(i) + 0.5f) / 12.0f;
        const Vec3 stud{(gyroRadius + 0.3f) * std::cos(a), (gyroRadius + 0.3f) * std::sin(a), 0.0f};
        mesh.sphere(Placement::translate(stud).then(at), 0.22f, 6, 8);
    }
}

// A scalloped disc standing on its rim, a face on each side, facing the hall's centre.
void medallion(MeshBuilder& mesh, Vec3 centre, float angle)
{
    // Lying flat, the slab faces up; pitching it up turns that face towards +z, then it
    // turns to face the centre from its place on the circle.
    const Placement stand = Placement::translate({0.0f, -0.15f, 0.0f})
                                .then(Placement::pitch(pi * 0.5f))
                                .then(Placement::yaw(angle + pi))
                                .then(Placement::translate(centre));
    const std::vector<Vec2> outline = cutOutline(Cut::Scallop, medallionSize);
    const float half = medallionSize * 0.5f;
    const float rect[4] = {-half, -half, half, half};
    const float oneFace[4] = {0.02f, 0.5f, 0.48f, 0.98f}; // the picture's top-left face
    mesh.slab(stand, outline, 0.3f, rect, oneFace);
}

// The path a tube creeps along, s from 0 to 1: out from the middle across the floor in a
// widening spiral, up the wall, then over the dome towards the crown.
Vec3 creepPath(int k, float s)
{
    const float start = float(k) * pi / 3.0f + 0.4f;
    const float floorEnd = 0.32f, wallEnd = 0.56f;
    const float edge = hallRadius - creepOffset;
    if (s < floorEnd) {
        const float f = s / floorEnd;
        return onCircle(4.5f + (edge - 4.5f) * f, start + 1.1f * f, creepOffset);
    }
    if (s < wallEnd) {
        const float f = (s - floorEnd) / (wallEnd - floorEnd);
        return onCircle(edge, start + 1.1f + 0.5f * f, creepOffset + (wallHeight - creepOffset) * f);
    }
    const float f = (s - wallEnd) / (1.0f - wallEnd);
    const float a = pi * 0.5f * 0.78f * f; // stop short of the crown
    return onCircle(edge * std::cos(a), start + 1.6f + 0.9f * f, wallHeight + (domeRise - creepOffset) * std::sin(a));
}

} // namespace

bool buildDiruv(const std::string& models, const std::string& scenes)
{
    using namespace diruv;
    const float first = diruvRange.start, last = diruvRange.end;
    MeshBuilder mesh;
    mesh.beginBin(); // wallBin
    mirrored(mesh, wallProfile(), 64, {24.0f, 2.0f});
    mesh.beginBin(); // domeBin
    mirrored(mesh, domeProfile(), 64, {6.0f, 3.0f});
    mesh.beginBin(); // floorBin
    floorDisc(mesh);
    mesh.beginBin(); // ironBin
    gyroRing(mesh);
    for (int k = 0; k < pieceBins.count(); ++k) {
        mesh.beginBin();
        medallion(mesh, onCircle(medallionRadius, medallionAngle(k), medallionHeight), medallionAngle(k));
    }

    LwsScene scene;
    for (int i = 0; i < ironItem; ++i)
        scene.add(nullItem("Spare" + std::to_string(i)));
    // The gyroscope's rings turn about the same centre on crossing axes, and swing open
    // from small over the first beats. The second ring is the same part at a smaller size,
    // so the two never lie in one another's surface when they cross.
    auto gyro = [&](float heading, float turn, float tilt, float size) {
        LwsItem it = objectLayer(meshFile, ironBin + 1);
        it.pivot = gyroCentre;
        it.still(gyroCentre);
        it.channel(Heading).keys = {{heading, first, TCB}, {heading + turn, last, TCB}};
        it.channel(Bank).keys = {{0.0f, first, TCB}, {tilt, first + 16.0f, TCB}, {-tilt, last, TCB}};
        for (int c : {ScaleX, ScaleY, ScaleZ})
            it.channel(c).keys = {{0.3f * size, first, TCB}, {size, first + 7.0f, TCB}};
        return it;
    };
    scene.add(gyro(0.0f, pi, 0.35f, 1.0f)); // ironItem
    for (int k = 0; k < tubeItems.count(); ++k) {
        std::vector<PathKey> keys;
        const float start = first + 1.0f + 1.5f * float(k), span = 22.0f;
        for (int i = 0; i <= 22; ++i) {
            const float s = float(i) / 22.0f;
            keys.push_back({start + span * s, creepPath(k, s)});
        }
        LwsItem w = nullItem("Tube" + std::to_string(k));
        keyPath(w, keys);
        scene.add(w);
    }
    scene.add(gyro(pi * 0.5f, -1.5f * pi, -0.5f, 0.8f)); // secondIronItem
    for (int k = 0; k < pieceItems.count(); ++k) { // medallions turning about their upright axes
        const Vec3 c = onCircle(medallionRadius, medallionAngle(k), medallionHeight);
        LwsItem piece = objectLayer(meshFile, pieceBins.first + k + 1);
        piece.pivot = c;
        piece.still(c);
        const float turns = (k % 2 ? 1.0f : -1.0f) * 2.0f * pi;
        piece.channel(Heading).keys = {{0.0f, first, Linear}, {turns, last, Linear}};
        // The scene reads "rotation animated" from the group's last channel, bank.
        piece.channel(Bank).keys = {{0.0f, first, TCB}, {0.08f, first + 16.0f, TCB}, {0.0f, last, TCB}};
        scene.add(piece);
    }
    for (int i = 0; i < lampItems.count(); ++i) { // low lamps light the wall and floor, high ones the dome
        const bool high = i % 2 == 1;
        const float a = float(i) * pi / 4.0f;
        const Vec3 colour{1.0f, 0.72f + 0.04f * float(i % 3), 0.42f};
        scene.add(light("Lamp" + std::to_string(i), colour, high ? 1.4f : 1.25f, high ? 14.0f : 12.0f)
                      .still(onCircle(high ? 9.0f : 13.5f, a, high ? 14.0f : 3.0f)));
    }
    LwsItem c = camera();
    keyCamera(c, {{first, {0.0f, 6.0f, -15.5f}, {0.0f, 0.5f, -1.0f}},
                  {first + 4.0f, {-7.5f, 5.5f, -13.5f}, {0.0f, 1.5f, 0.0f}},
                  {first + 8.0f, {-13.5f, 4.8f, -6.0f}, {0.0f, 4.5f, 0.0f}},
                  {first + 14.0f, {-13.0f, 6.0f, 7.0f}, {0.0f, 7.0f, 0.0f}},
                  {first + 20.0f, {-4.0f, 8.0f, 14.0f}, {1.0f, 9.0f, 0.0f}},
                  {first + 26.0f, {8.0f, 9.5f, 11.0f}, {-1.0f, 12.5f, -3.0f}},
                  {last, {13.0f, 10.5f, 1.0f}, {-2.0f, 15.0f, 0.0f}}});
    scene.add(c); // cameraItem
    return mesh.write(models + "/" + meshFile) && scene.write(scenes + "/" + sceneFile);
}
