/*
 * Looks up what a scene needs by name and turns its file's items into nodes. Each lookup reports
 * through fail, which records the first failure for the whole build, and callers go on with empty
 * results until finish checks that record. A scene file has to be loaded before anything that
 * takes an item index is called, since items are fetched by plain indexing. The folder of the
 * scene files is one setting shared by all builds.
 */
#include "parts/SceneBuild.h"

#include "anim/Controllers.h"
#include "assets/ResourceRegistry.h"
#include "parts/Sky.h"
#include "platform/GLCapabilities.h"
#include "platform/StartupFailure.h"
#include "scene/Model.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// The kind serves only the message. A missing entry is still returned, as an empty reference, so
// callers must expect one.
template <class T>
Ref<T> lookUp(SceneBuild& build, const char* kind, const char* name)
{
    const Ref<T>& found = ResourceRegistry<T>::instance().find(name);
    if (!found)
        build.fail("no %s \"%s\" is loaded", kind, name);
    return found;
}

// The file name is appended directly, so the folder has to end in a slash. A change affects only
// the scenes loaded after it.
std::string sceneFiles = "data/scenes/";

} // namespace

Vec3 positionAt0(const SceneItem& item)
{
    return ChannelTriple(item.channels, Channel::PositionX).at(0);
}

Vec3 turnAt0(const SceneItem& item)
{
    const Vec3 turn = ChannelTriple(item.channels, Channel::Heading).at(0);
    return {-turn.x, -turn.y, -turn.z};
}

SamplerTextures material(const std::string& base, Relief relief, const std::string& diffuse)
{
    // "dome" gives dome.jpg, dome-spec.jpg and dome-dot3.jpg. A diffuse name passed in is taken
    // whole, with its extension, while the other names still follow the base.
    SamplerTextures textures = {{"diffuse", diffuse.empty() ? base + ".jpg" : diffuse},
                                {"specular", base + "-spec.jpg"},
                                {"bumpmap", base + "-dot3.jpg"}};
    if (relief == Relief::BumpAndHeight)
        textures.push_back({"heightmap", base + "-height.jpg"});
    return textures;
}

const std::string& SceneBuild::sceneFolder()
{
    return sceneFiles;
}

void SceneBuild::setSceneFolder(std::string folder)
{
    sceneFiles = std::move(folder);
}

bool SceneBuild::loadScene(const char* fileName, int itemsNeeded)
{
    // Kept in a member because layerBin names the file too, long after loading.
    scenePath = sceneFiles + fileName;
    if (!loader.load(scenePath)) {
        fail("cannot read the scene file %s", scenePath.c_str());
        return false;
    }
    // item() checks no bounds, so this count is what makes every index below itemsNeeded valid.
    // The caller must stop when the answer is false.
    if (loader.items().size() < size_t(itemsNeeded)) {
        fail("%s has %zu items; the scene needs %d", scenePath.c_str(), loader.items().size(), itemsNeeded);
        return false;
    }
    return true;
}

Ref<Program> SceneBuild::program(const char* name)
{
    return lookUp<Program>(*this, "program", name);
}

Ref<Texture> SceneBuild::texture(const char* name)
{
    return lookUp<Texture>(*this, "texture", name);
}

Ref<Framebuffer> SceneBuild::framebuffer(const char* name)
{
    return lookUp<Framebuffer>(*this, "framebuffer", name);
}

Ref<Mesh> SceneBuild::mesh(const char* name)
{
    const Ref<Mesh> found = lookUp<Mesh>(*this, "mesh", name);
    // Lets bin name the mesh when an index is wrong. The pointer is only a key here and keeps no
    // mesh alive.
    if (found)
        meshNames[found.get()] = name;
    return found;
}

MeshBin SceneBuild::bin(const Ref<Mesh>& fromMesh, int index)
{
    // A missing mesh has been named already.
    if (!fromMesh)
        return MeshBin();
    // A mesh of 3 bins accepts 0 to 2.
    if (index < 0 || index >= fromMesh->binCount()) {
        const auto named = meshNames.find(fromMesh.get());
        fail("the mesh %s has %d bins; the scene draws bin %d", named == meshNames.end() ? "" : named->second.c_str(),
             fromMesh->binCount(), index);
        return MeshBin();
    }
    return fromMesh->bins[size_t(index)];
}

MeshBin SceneBuild::layerBin(const Ref<Mesh>& fromMesh, int itemIndex)
{
    const int layer = item(itemIndex).layer;
    // Layers count from 1 and bins from 0: layer 1 draws bin 0, and a layer of 0 or less has no
    // bin.
    if (layer < 1) {
        fail("item %d of %s is not an object layer", itemIndex, scenePath.c_str());
        return MeshBin();
    }
    return bin(fromMesh, layer - 1);
}

Ref<SamplerSet> SceneBuild::samplers(const Ref<Program>& forProgram, const SamplerTextures& samplerTextures)
{
    for (const auto& [sampler, textureName] : samplerTextures) {
        // Called for its failure alone: a texture that is not registered fails the build here, and
        // the result is dropped.
        texture(textureName.c_str());
        if (!forProgram)
            fail("sampler \"%s\" of a program that is not loaded", sampler.c_str());
        else if (!forProgram->hasSampler(sampler))
            fail("the program \"%s\" uses no sampler \"%s\"", forProgram->name.c_str(), sampler.c_str());
    }
    return samplerSet(forProgram, samplerTextures);
}

Ref<SamplerSetNode> SceneBuild::samplerNode(const Ref<Program>& forProgram, const SamplerTextures& samplerTextures)
{
    return Ref<SamplerSetNode>(new SamplerSetNode(samplers(forProgram, samplerTextures)));
}

Ref<Camera> SceneBuild::camera(int itemIndex, const Lens& lens) const
{
    Ref<Camera> eye(new Camera);
    eye->fov = lens.fov;
    eye->near = lens.near;
    eye->far = lens.far;
    // Scale is left out, so the view takes only place and direction from the item.
    eye->transform.flags = TransformFlag::Translation | TransformFlag::Rotation;
    eye->addController(Ref<Controller>(new CameraController(item(itemIndex).channels)));
    return eye;
}

Ref<PointLight> SceneBuild::pointLight(int itemIndex) const
{
    const SceneItem& lamp = item(itemIndex);
    Ref<PointLight> light(new PointLight(lamp.lightColor, lamp.lightIntensity, lamp.lightRange));
    light->transform.flags = TransformFlag::Translation;
    light->transform.position = positionAt0(lamp);
    // An item without position animation needs no controller and stays at the position set above.
    if (lamp.animated[ChannelGroup::Position])
        light->addController(Ref<Controller>(new PositionController(lamp.channels)));
    return light;
}

Ref<Node> SceneBuild::placedPiece(const Ref<Mesh>& fromMesh, int itemIndex)
{
    const SceneItem& placed = item(itemIndex);
    // If the item is no object layer the build has failed, but the node still comes back with an
    // empty bin, so the caller can go on building its tree. Later keys of the item are not
    // followed.
    Ref<Node> node(new SubModel(layerBin(fromMesh, itemIndex)));
    node->transform.flags = Placement::Turned;
    node->transform.position = positionAt0(placed);
    node->transform.rotation = turnAt0(placed);
    return node;
}

// Checks all members first and links only when every check has passed, so a failing group leaves
// the tree as it was. The map must already hold a node for each member.
void SceneBuild::linkByParents(const Ref<Node>& top, std::map<int, Ref<Node>>& nodes, IndexRange group, const char* what)
{
    for (int member : group) {
        const int parent = item(member).parent;
        // Ruling out parents beyond the group first keeps the climb below, and the node lookup at
        // the end, inside the group. A negative parent means none.
        if (parent >= 0 && (!group.contains(parent) || parent == member)) {
            fail("%s item %d has the parent %d, outside items %d-%d", what, member, parent, group.first, group.last);
            return;
        }
    }
    for (int member : group) {
        int steps = 0;
        for (int up = item(member).parent; up >= 0; up = item(up).parent) {
            // A chain without a cycle climbs fewer steps than the group has members: in a group of
            // 3 at most 2. Passing the count therefore proves a cycle, and stopping there keeps
            // the loop from running for ever.
            if (++steps > group.count()) {
                fail("%s item %d is its own ancestor", what, member);
                return;
            }
        }
    }
    for (int member : group) {
        const int parent = item(member).parent;
        // The index operator would add an empty reference for a member without a node instead of
        // reporting it.
        appendChild(parent < 0 ? top : nodes[parent], nodes[member]);
    }
}

bool SceneBuild::castShadow(DeferredScene& renderer, const Ref<DirectionalLight>& sun)
{
    // Returns before any lookup, so without shadows neither the program nor the buffers have to be
    // loaded.
    if (noShadowLights)
        return false;
    const Ref<Program> applyShadow = program("apply_shadow");
    renderer.addShadowLight(sun, framebuffer("shadowBuffer1"), applyShadow,
                            samplers(applyShadow, {{"normal_depth", "normal_depth"}, {"shadow", "shadow_buffer_1"}}), 90);
    // True even when a lookup above has failed; that shows only in failed() and in finish.
    return true;
}

Ref<Scene> SceneBuild::finish(const Ref<Node>& root) const
{
    // The scene takes the tree even when the build failed, so that its end lets go of the
    // children's links to their parents; dropped as it stands, the tree would never die.
    Ref<Scene> built(new Scene);
    built->root = root;
    if (hasFailed)
        return Ref<Scene>();
    return built;
}

Ref<ProgramNode> SceneBuild::sky(const char* cubeTextureName)
{
    // The sky's own lookups again, so that whatever is missing is named.
    samplers(program(skyProgramName), {{skySamplerName, cubeTextureName}});
    mesh(skyMeshName);
    // Asks about the whole build, so an earlier failure elsewhere also gives the empty node.
    if (failed())
        return Ref<ProgramNode>(new ProgramNode(Ref<Program>(), Ref<Program>()));
    return makeSkyNode(texture(cubeTextureName));
}

void SceneBuild::fail(const char* format, ...)
{
    // One missing name often causes more: a program that is not found makes samplers fail as well,
    // and only the first of these is worth reading.
    if (hasFailed)
        return;
    hasFailed = true;
    va_list args;
    va_start(args, format);
    const std::string reason = formatMessage(format, args);
    va_end(args);
    reportStartupFailure("%s: %s", scene.c_str(), reason.c_str());
}
