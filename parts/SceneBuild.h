// SceneBuild: what a scene's buildScene finds by name — its scene file (read at the show's
// tempo), programs, meshes and their bins, textures, framebuffers, sampler sets — and
// the sky. The first lookup that fails names the scene and what is missing in one line,
// as a start-up failure (platform/StartupFailure.h: on stderr, or to the FailureCollector
// of a live rebuild), and marks the build failed;
// later failures stay quiet, so one misspelling gives one line. A failed lookup still
// returns something harmless (an empty reference, an empty bin, a node without content),
// so the scene can finish its graph; finish then gives no scene.
//
//     SceneBuild build("Diruv");
//     if (!build.loadScene(diruv::sceneFile, diruv::itemCount))
//         return Ref<Scene>();
//     const Ref<Program> para = build.program("deferred_geometry_dot3_para");
//     Ref<SamplerSetNode> dome = build.samplerNode(para, material("dome", Relief::BumpAndHeight));
//     appendChild(dome, Ref<Node>(new SubModel(build.bin(mesh, diruv::domeBin))));
//     chainAfter(chainEnd, build.pointLight(diruv::lampItems.first));
//     ...
//     return build.finish(root);   // no scene when anything failed
//
// Beside the look-ups it makes what every scene makes from its items the same way: point
// lights, placed pieces, trees by the items' parents, cameras, a shadow-casting sun,
// and materials by base name.
#pragma once

#include "anim/LightwaveSceneLoader.h"
#include "assets/Mesh.h"
#include "content/show/Show.h"
#include "render/Framebuffer.h"
#include "render/Program.h"
#include "render/SamplerSet.h"
#include "render/State.h"
#include "pipeline/DeferredScene.h"
#include "render/Texture.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/PassBits.h"
#include "scene/Scene.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A node's pass mask for every pass, the shadow map's walk included: a caster is reached
// only through parents that take part in that walk too.
constexpr int32_t everyPass = passBits::every;

// The node, put in the passes of `passMask`.
template <class T>
Ref<T> inPasses(const Ref<T>& node, int32_t passMask)
{
    node->passMask = passMask;
    return node;
}

// The transform flags of the scenes' pieces, by what the piece takes from its item or its
// maker: all are placed (translation) and turned (rotation); some also scale, some turn
// about their pivot.
namespace Placement {
constexpr int32_t Turned = TransformFlag::Translation | TransformFlag::Rotation;
constexpr int32_t TurnedScaled = Turned | TransformFlag::Scale;
constexpr int32_t TurnedAboutPivot = Turned | TransformFlag::Pivot;
constexpr int32_t TurnedScaledAboutPivot = TurnedScaled | TransformFlag::Pivot;
} // namespace Placement

// Where an item is at time 0.
Vec3 positionAt0(const SceneItem& item);
// How an item is turned at time 0, as a node's rotation: the item's heading, pitch and
// bank negated (the scene file turns the other way round).
Vec3 turnAt0(const SceneItem& item);

// Whether a base name's surface has a height map as well.
enum class Relief { Bump, BumpAndHeight };
// A surface's textures by its base name: "diffuse" <base>.jpg (or `diffuse` when given),
// "specular" <base>-spec.jpg, "bumpmap" <base>-dot3.jpg and, with BumpAndHeight,
// "heightmap" <base>-height.jpg.
SamplerTextures material(const std::string& base, Relief relief = Relief::Bump, const std::string& diffuse = "");

// A camera's lens: vertical field of view in degrees, near and far planes.
struct Lens {
    float fov = 45;
    float near = 1;
    float far = 256;
};

class SceneBuild {
public:
    // Where every scene reads its scene file from, ending in "/": "data/scenes/" beside
    // the program, unless live authoring watches another data folder's scene files.
    static const std::string& sceneFolder();
    static void setSceneFolder(std::string folder);

    // The name the messages start with.
    explicit SceneBuild(const char* sceneName) : scene(sceneName) {}

    // Reads <sceneFolder()><fileName>. Fails when the file cannot be read or holds fewer
    // than `itemsNeeded` items.
    bool loadScene(const char* fileName, int itemsNeeded);
    // The items read, in file order.
    const std::vector<SceneItem>& items() const { return loader.items(); }
    // Item `index`, which must lie below the `itemsNeeded` of a load that succeeded.
    const SceneItem& item(int index) const { return items()[size_t(index)]; }

    Ref<Program> program(const char* name);
    Ref<Texture> texture(const char* name);
    Ref<Framebuffer> framebuffer(const char* name);
    Ref<Mesh> mesh(const char* name);
    // Bin `index` of a mesh the build found; empty (drawing nothing) when it has no such bin.
    MeshBin bin(const Ref<Mesh>& mesh, int index);
    // The bin of a scene item's object layer (layer - 1); fails for an item that is not an
    // object layer.
    MeshBin layerBin(const Ref<Mesh>& mesh, int itemIndex);

    // The textures bound to the program's samplers; a texture that is not registered or a
    // sampler the program does not use (not declared, or dropped by the GLSL compiler)
    // fails the build.
    Ref<SamplerSet> samplers(const Ref<Program>& program, const SamplerTextures& samplerTextures);
    // The same set in a node of the scene graph.
    Ref<SamplerSetNode> samplerNode(const Ref<Program>& program, const SamplerTextures& samplerTextures);
    // A camera with `lens` (by default 45 degrees, near 1, far 256), moved and turned by the
    // channels of item `itemIndex` (CameraController).
    Ref<Camera> camera(int itemIndex, const Lens& lens = {}) const;
    // The point light of a light item: its colour, intensity and range, where the item is
    // at time 0, following the item's position channels when they are animated.
    Ref<PointLight> pointLight(int itemIndex) const;
    // The item's object layer of `mesh`, placed and turned as the item is at time 0.
    Ref<Node> placedPiece(const Ref<Mesh>& mesh, int itemIndex);
    // Hangs each item's node of `group` under its parent item's node, or under `top` when
    // the item has none. A parent outside the group (or the item itself) fails the build,
    // and so does a cycle, which would never reach `top`; `what` names the group.
    void linkByParents(const Ref<Node>& top, std::map<int, Ref<Node>>& nodes, IndexRange group, const char* what);
    // Lets `sun` cast the renderer's first shadow (through "apply_shadow" into
    // "shadowBuffer1") when the GPU draws shadows; whether it does.
    bool castShadow(DeferredScene& renderer, const Ref<DirectionalLight>& sun);
    // The sky of parts/Sky.h over the cube texture of that name; an empty program node
    // when something it needs is missing.
    Ref<ProgramNode> sky(const char* cubeTextureName);

    // The scene over `root`, or none when anything failed.
    Ref<Scene> finish(const Ref<Node>& root) const;

    bool ok() const { return !hasFailed; }
    bool failed() const { return hasFailed; }
    // Fails the build for a reason of the scene's own; printf-style, printed after
    // "<scene>: " unless the build has failed before.
    void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string scene;
    std::string scenePath; // the file loadScene read, for messages
    std::map<const Mesh*, std::string> meshNames; // of the meshes found, for messages
    LightwaveSceneLoader loader{showTempo};
    bool hasFailed = false;
};
