// The generated meshes and scene files read with the show's own readers, checked against
// what each scene takes from them: the item at every index a scene uses is of the right
// kind, each object layer or bin it draws exists in its mesh, the paths it samples have
// keys to sample, and the files end with the camera items. The meshes' triangles face
// the way their normals point, so back-face culling keeps the visible side.
#include "tests/content/DataFolder.h"
#include "assets/Resources.h"

#include "anim/LightwaveSceneLoader.h"
#include "assets/RawMesh.h"
#include "content/show/Davov.h"
#include "content/show/Diruv.h"
#include "content/show/Intro.h"
#include "content/show/Rirazo.h"
#include "content/show/Rudu.h"
#include "content/show/Viroduverer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace {

// Loads the generated files and holds them against a table of what the scenes use. contracts()
// turns the index ranges from the scene headers into rules, and the item test walks them, with
// mesh() supplying the bins behind a layer and keys() the length of a curve. The mesh test decodes
// vertices and indices from raw memory through attribute() and index(), and the last two tests
// follow a camera with offAxis(). Each scene test asserts the item count first, because item
// numbers are then used as indices without a further check.
struct LoadedMesh {
    // Kept beside the mesh because RawMesh gives its vertices and indices as plain pointers, and
    // the bytes must outlive any that lead into them.
    std::vector<uint8_t> bytes;
    RawMesh mesh;
    // Stays false when reading fails; assert it before using the mesh.
    bool ok = false;
};

// Reads a file on its first request and answers later ones from the cache. Map entries do not move
// when others are added, so returned references stay valid. A failure is cached too and not tried
// again.
const LoadedMesh& mesh(const std::string& name)
{
    static std::map<std::string, LoadedMesh> cache;
    auto [it, added] = cache.try_emplace(name);
    if (added) {
        // Filled in place, so the bytes already have their final address when the reader is given
        // it.
        it->second.bytes = readBytes(dataPath("models/" + name));
        std::string error;
        it->second.ok = readRawMesh(it->second.bytes.data(), it->second.bytes.size(), it->second.mesh, error);
    }
    return it->second;
}

// A failed load is only recorded, as a function that returns a value cannot use ASSERT; the
// caller's check of the item count is what stops the test.
std::vector<SceneItem> loadScene(const std::string& name)
{
    LightwaveSceneLoader loader(showTempo);
    EXPECT_TRUE(loader.load(dataPath("scenes/" + name)));
    return loader.items();
}

// What a scene needs of one range of items.
enum class Need { Layer, Path, ScaleKeys, Light, PointLight, Present, Moves, Turns };
// One demand on every item of a range, both ends included. A range that must meet two demands
// appears in two rules, as the intro's words do.
struct Rule {
    IndexRange items;
    Need need;
    const char* meshName; // for Layer: the mesh whose bin (layer - 1) is drawn
};

// The itemCount must match exactly: an item added or lost in the middle of a file would shift all
// the numbers after it.
struct SceneContract {
    const char* file;
    int itemCount;                                 // the last item is a camera
    std::vector<int> cameras;                      // camera items
    std::vector<Rule> rules;
    // For bins drawn without an item's layer. Bins count from 0, so a highest bin of 7 asks for at
    // least 8.
    std::vector<std::pair<const char*, int>> bins; // mesh and the highest bin drawn by number
};

// A missing channel counts as having no keys, so it fails a comparison instead of being
// dereferenced.
int keys(const Ref<Envelope>& e)
{
    return e ? e->keyCount() : 0;
}

IndexRange one(int item)
{
    return {item, item};
}

// An entry such as P{a.first, b.last} spans neighbouring ranges and everything between them, so an
// item of another kind inserted there falls under the same rule.
std::vector<SceneContract> contracts()
{
    using P = IndexRange;
    return {
        {intro::sceneFile, intro::itemCount, {intro::renderCameraItem, intro::captureCameraItem},
         {{P{intro::patternItems1.first, intro::layeredPatternItems.last}, Need::ScaleKeys, nullptr},
          {intro::layeredPatternItems, Need::Layer, intro::meshFile}, {one(intro::riverItem), Need::Path, nullptr},
          {intro::branchItems, Need::Path, nullptr}, {intro::wordItems, Need::Layer, intro::meshFile},
          {intro::wordItems, Need::ScaleKeys, nullptr}, {intro::twigItems, Need::Path, nullptr}},
         {{intro::meshFile, intro::waterBin}}},
        {rudu::sceneFile, rudu::itemCount, {rudu::captureCameraItem, rudu::cameraItem},
         {{rudu::leftPlateItems, Need::ScaleKeys, nullptr}, {rudu::rightPlateItems, Need::ScaleKeys, nullptr},
          // A wire's stop beat reads the y channel of the item four after its far pole.
          {P{rudu::poleItems.first, rudu::poleItems.first + 15}, Need::Present, nullptr},
          {rudu::fiddleItems, Need::Path, nullptr},
          {rudu::fiddleItems, Need::Layer, rudu::meshFile}, {rudu::tubeItems, Need::Path, nullptr},
          {rudu::lightItems, Need::Light, nullptr}},
         {{rudu::meshFile, rudu::bridgeBin}}},
        {rirazo::sceneFile, rirazo::itemCount, {rirazo::cameraItem},
         {{rirazo::wheelItems, Need::Moves, nullptr}, {rirazo::tubeItems, Need::Path, nullptr},
          // Between a spare and the sun.
          {P{rirazo::lightItems.first + 1, rirazo::lightItems.last - 1}, Need::PointLight, nullptr}},
         {{rirazo::meshFile, rirazo::angelBin}}},
        {viroduverer::sceneFile, viroduverer::itemCount, {viroduverer::captureCameraItem, viroduverer::cameraItem},
         {{P{viroduverer::roadItems.first, viroduverer::carvingItems.last}, Need::Layer, viroduverer::landMeshFile},
          {viroduverer::lampItems, Need::Layer, viroduverer::landMeshFile},
          {viroduverer::signItems, Need::Layer, viroduverer::landMeshFile},
          {viroduverer::harvesterItems, Need::Layer, viroduverer::harvesterMeshFile},
          {viroduverer::harvesterItems, Need::Path, nullptr},
          {viroduverer::grassItems, Need::Layer, viroduverer::landMeshFile},
          {viroduverer::snakeItems, Need::Path, nullptr},
          {viroduverer::fiddlerItems, Need::Layer, viroduverer::landMeshFile},
          {viroduverer::stoneItems, Need::Layer, viroduverer::stoneMeshFile},
          {one(viroduverer::lightPathItem), Need::Path, nullptr}},
         {{viroduverer::landMeshFile, viroduverer::terrainBin}, {viroduverer::stoneMeshFile, viroduverer::stoneBin}}},
        {diruv::sceneFile, diruv::itemCount, {diruv::cameraItem},
         {{one(diruv::ironItem), Need::Present, nullptr}, {diruv::tubeItems, Need::Path, nullptr},
          {one(diruv::secondIronItem), Need::Present, nullptr}, {diruv::pieceItems, Need::Layer, diruv::meshFile},
          {diruv::pieceItems, Need::Turns, nullptr}, {diruv::lampItems, Need::Light, nullptr}},
         {{diruv::meshFile, diruv::ironBin}}},
        {davov::sceneFile, davov::itemCount, {davov::cameraItem},
         {{P{davov::gargoyleItems1.first, davov::faceRuinItems2.last}, Need::Layer, davov::meshFile},
          {P{davov::snowGroundItems.first, davov::wallItems.last}, Need::Layer, davov::meshFile},
          {davov::tubeItems, Need::Path, nullptr},
          {P{davov::figureItems.first, davov::bankItems.last}, Need::Layer, davov::meshFile},
          {davov::lightItems, Need::Light, nullptr}},
         {{davov::meshFile, davov::rimmedQuadBin}}},
    };
}

// Both conditions are needed, since an object layer could carry the same name; objects that are
// drawn have layers from 1 up.
bool isCamera(const SceneItem& item)
{
    return item.name == "Camera" && item.layer < 0;
}

// EXPECT failures let the walk go on, so one run can report many items. A failed ASSERT leaves the
// whole test, and the scenes after it are not looked at.
TEST(SceneFiles, EveryItemAScenePicksIsThereAndFitsItsUse)
{
    for (const SceneContract& c : contracts()) {
        SCOPED_TRACE(c.file);
        const std::vector<SceneItem> items = loadScene(c.file);
        ASSERT_EQ(int(items.size()), c.itemCount);
        for (int camera : c.cameras)
            EXPECT_TRUE(isCamera(items[size_t(camera)])) << "item " << camera;
        for (const Rule& r : c.rules)
            for (int i : r.items) {
                SCOPED_TRACE("item " + std::to_string(i));
                const SceneItem& it = items[size_t(i)];
                EXPECT_FALSE(isCamera(it));
                switch (r.need) {
                case Need::Layer: {
                    const LoadedMesh& m = mesh(r.meshName);
                    ASSERT_TRUE(m.ok) << r.meshName;
                    // Layers count from 1 and bins from 0: layer 3 draws bin 2, so the mesh needs
                    // at least 3 bins. A layer of 0 would give bin -1, which the next comparison
                    // alone would let through.
                    ASSERT_GE(it.layer, 1);
                    EXPECT_LT(it.layer - 1, int(m.mesh.bins.size()));
                    // Cuts the five characters of the extension, so "a.rmsh" leaves "a", which the
                    // item's name must contain. This catches an item of another mesh whose layer
                    // number happens to fit.
                    EXPECT_NE(it.name.find(std::string(r.meshName).substr(0, std::strlen(r.meshName) - 5)), std::string::npos);
                    break;
                }
                // With a single key the first and last times are equal and the span to divide by
                // is zero, hence two.
                case Need::Path:
                    // Paths are sampled from their first to their last key and divided by
                    // that span.
                    EXPECT_GE(keys(it.channels[Channel::PositionX]), 2);
                    EXPECT_GE(keys(it.channels[Channel::PositionZ]), 2);
                    break;
                // The two ScaleX keys mark a beginning and an end; the intro test below takes its
                // landing and dissolving beats from the first and last of them.
                case Need::ScaleKeys:
                    EXPECT_GE(keys(it.channels[Channel::Heading]), 1);
                    EXPECT_GE(keys(it.channels[Channel::ScaleX]), 2);
                    break;
                case Need::Light:
                    EXPECT_GT(it.lightRange, 0.0f);
                    EXPECT_GT(it.lightIntensity, 0.0f);
                    break;
                case Need::PointLight:
                    EXPECT_EQ(it.lightType, 1);
                    break;
                case Need::Moves: // the scene attaches its controller only when the flag says so
                    EXPECT_TRUE(it.animated[ChannelGroup::Position]);
                    break;
                case Need::Turns:
                    EXPECT_TRUE(it.animated[ChannelGroup::Rotation]);
                    break;
                // One key is enough here, as only a position to read is wanted and no movement.
                case Need::Present:
                    EXPECT_GE(keys(it.channels[Channel::PositionY]), 1);
                    break;
                }
            }
        for (const auto& [name, bin] : c.bins) {
            ASSERT_TRUE(mesh(name).ok) << name;
            EXPECT_GT(int(mesh(name).mesh.bins.size()), bin) << name;
        }
    }
}

// A parent is an item number, or -1 for none. A part that lost its parent would stay behind when
// the body drives off.
TEST(SceneFiles, HarvesterBodyAndCabDriveInTheWorldAndTheOtherPartsHangFromTheBody)
{
    using namespace viroduverer;
    const std::vector<SceneItem> items = loadScene(sceneFile);
    ASSERT_EQ(int(items.size()), itemCount);
    for (int i : harvesterItems) {
        const bool inTheWorld = i == harvesterBodyItem || i == pipeItem; // the pipes take the cab's own motion
        EXPECT_EQ(items[size_t(i)].parent, inTheWorld ? -1 : harvesterBodyItem) << "item " << i;
    }
}

// Copies three floats from a byte offset within the vertex: vertex 2 at stride 48 and offset 12
// starts at byte 108. The memcpy avoids relying on the alignment of the raw data, and the vertex
// number is not checked against the buffer.
Vec3 attribute(const RawMesh& m, uint32_t vertex, int offset)
{
    Vec3 v;
    std::memcpy(&v, m.vertices + size_t(vertex) * m.layout.stride + offset, sizeof v);
    return v;
}

// Widens 16-bit indices so that callers need not care about the format; a size other than 2 is
// read as 32-bit. `i` counts indices, not bytes.
uint32_t index(const RawMesh& m, uint32_t i)
{
    if (m.indexSize == 2) {
        uint16_t v;
        std::memcpy(&v, m.indices + size_t(i) * 2, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, m.indices + size_t(i) * 4, 4);
    return v;
}

TEST(MeshFiles, EveryMeshHasFullVerticesAndTrianglesFacingTheirNormals)
{
    for (const std::string name : meshFileNames) {
        SCOPED_TRACE(name);
        const LoadedMesh& lm = mesh(name);
        ASSERT_TRUE(lm.ok);
        const RawMesh& m = lm.mesh;
        // Of the five low bits the first four must be set and the fifth clear; higher bits are
        // ignored. The byte offsets 0 and 12 used below depend on position and normal coming
        // first.
        EXPECT_EQ(m.flags & 0x1F, 0x0Fu); // position, normal, tangent, texture coordinate
        ASSERT_FALSE(m.bins.empty());
        int flipped = 0, counted = 0;
        for (const MeshBin& b : m.bins) {
            EXPECT_EQ(b.primitive, 4); // triangles
            EXPECT_GT(b.indexCount, 0);
            // Stops before an incomplete triangle: 7 indices give t = 0 and 3, and the last index
            // is left out.
            for (int32_t t = 0; t + 2 < b.indexCount; t += 3) {
                const uint32_t a = index(m, uint32_t(b.firstIndex + t)), c1 = index(m, uint32_t(b.firstIndex + t + 1)),
                               c2 = index(m, uint32_t(b.firstIndex + t + 2));
                // The bin's bounds are inclusive and only compared, not added: its indices already
                // count from the first vertex of the mesh.
                EXPECT_GE(int32_t(std::min({a, c1, c2})), b.minVertex);
                EXPECT_LE(int32_t(std::max({a, c1, c2})), b.maxVertex);
                const Vec3 pa = attribute(m, a, 0), pb = attribute(m, c1, 0), pc = attribute(m, c2, 0);
                const Vec3 e1{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z}, e2{pc.x - pa.x, pc.y - pa.y, pc.z - pa.z};
                // The cross product points to the side from which the corners run
                // counter-clockwise, and its length is twice the area. Edges (1,0,0) and (0,1,0)
                // give (0,0,1).
                const Vec3 f{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
                const float area = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
                // A triangle without area has no facing, so it enters neither count.
                if (area < 1e-6f)
                    continue;
                const Vec3 n0 = attribute(m, a, 12), n1 = attribute(m, c1, 12), n2 = attribute(m, c2, 12);
                // Only the sign matters, so nothing is normalised. Summing the three normals
                // judges a smoothly shaded triangle by their average direction; an exact zero
                // counts as flipped.
                const float along = f.x * (n0.x + n1.x + n2.x) + f.y * (n0.y + n1.y + n2.y) + f.z * (n0.z + n1.z + n2.z);
                ++counted;
                if (along <= 0.0f)
                    ++flipped;
            }
        }
        // Without this, a mesh of nothing but degenerate triangles would pass with no flipped
        // ones.
        EXPECT_GT(counted, 0);
        EXPECT_EQ(flipped, 0);
    }
}

} // namespace

namespace {

// The item must have all three position channels. The result is a place in the world only for an
// item without a parent.
Vec3 positionAt(const SceneItem& item, float beat)
{
    return {item.channels[Channel::PositionX]->evaluate(beat), item.channels[Channel::PositionY]->evaluate(beat),
            item.channels[Channel::PositionZ]->evaluate(beat)};
}

// Angle in degrees between where a LightWave camera item looks at `beat` and the
// direction to `target`; the camera looks along (sin h cos p, -sin p, cos h cos p).
float offAxis(const SceneItem& camera, float beat, Vec3 target)
{
    const Vec3 eye = positionAt(camera, beat);
    // Both angles are in radians. Bank is not read, because rolling the camera does not change
    // where it looks.
    const float h = camera.channels[Channel::Heading]->evaluate(beat), p = camera.channels[Channel::Pitch]->evaluate(beat);
    const Vec3 f{std::sin(h) * std::cos(p), -std::sin(p), std::cos(h) * std::cos(p)};
    Vec3 d{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    // Only this length is divided out, as the view direction already has length 1. The target must
    // not coincide with the eye.
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float c = (f.x * d.x + f.y * d.y + f.z * d.z) / len;
    // Rounding can push the cosine just past 1, where acos would return NaN; the factor turns
    // radians into degrees.
    return std::acos(std::max(-1.0f, std::min(1.0f, c))) * 57.29578f;
}

// Each word is taken where it stands at beat 0, while the camera is followed to the two beats
// tested.
TEST(SceneFiles, IntroWordsAreInViewWhenTheyLandAndWhenTheyDissolve)
{
    const std::vector<SceneItem> items = loadScene(intro::sceneFile);
    ASSERT_EQ(int(items.size()), intro::itemCount);
    const SceneItem& render = items[intro::renderCameraItem];
    for (int i : intro::wordItems) {
        SCOPED_TRACE("item " + std::to_string(i));
        const SceneItem& word = items[size_t(i)];
        // Three beats after the first scale key: a key at beat 8 is tested at beat 11. This relies
        // on ScaleX having keys, which the ScaleKeys rule for the same items demands.
        const float lands = word.channels[Channel::ScaleX]->firstKey()->time + 3.0f;
        const float dissolves = word.channels[Channel::ScaleX]->lastKey()->time;
        EXPECT_LT(offAxis(render, lands, positionAt(word, 0.0f)), 20.0f); // inside a 34.5 degree lens
        EXPECT_LT(offAxis(render, dissolves, positionAt(word, 0.0f)), 20.0f);
    }
}

TEST(SceneFiles, ViroduvererCameraKeepsTheHarvesterInView)
{
    using namespace viroduverer;
    const std::vector<SceneItem> items = loadScene(sceneFile);
    ASSERT_EQ(int(items.size()), itemCount);
    const SceneItem& camera = items[cameraItem];
    // Samples every fourth beat and leaves out the end: a range from 0 to 16 is tested at 1, 5, 9
    // and 13. Camera and harvester both move, so both are evaluated at the same beat.
    for (float beat = viroduvererRange.start + 1; beat < viroduvererRange.end; beat += 4.0f)
        EXPECT_LT(offAxis(camera, beat, positionAt(items[harvesterBodyItem], beat)), 20.0f) << "beat " << beat;
}

} // namespace
