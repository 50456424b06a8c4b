#include "parts/Diruv.h"

#include "anim/Controllers.h"
#include "anim/LightwaveSceneLoader.h"
#include "assets/ResourceRegistry.h"
#include "parts/DiruvWormModel.h"
#include "parts/Sky.h"
#include "platform/StartupFailure.h"
#include "render/GL.h"
#include "render/Uniform.h"
#include "scene/Group.h"
#include "scene/Model.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const char* const sceneFile = "data/scenes/diruv.lws";
const char* const meshName = "diruvA-1.rmsh";

// Items of the scene file the scene picks, and the mesh bins it draws.
constexpr size_t ironItem = 3, secondIronItem = 10;
constexpr size_t firstTubeItem = 4, lastTubeItem = 9;
constexpr size_t firstPieceItem = 11, lastPieceItem = 16;
constexpr size_t firstLampItem = 17, lastLampItem = 24;
constexpr size_t itemsNeeded = lastLampItem + 2; // and the camera after the lamps
constexpr int32_t wallBin = 0, domeBin = 1, floorBin = 2, ironBin = 3;

constexpr float tubeThickness = 0.1f;

Ref<Program> program(const char* name)
{
    return ProgramRegistry::instance().find(name);
}

// A sampler-set node binding each texture to the program's sampler of that name.
Ref<SamplerSetNode> samplers(const Ref<Program>& forProgram,
                             std::initializer_list<std::pair<const char*, const char*>> samplerTextures)
{
    return Ref<SamplerSetNode>(new SamplerSetNode(samplerSet(forProgram, samplerTextures)));
}

Vec3 positionAt0(const SceneItem& item)
{
    return ChannelTriple(item.channels, Channel::PositionX).at(0);
}

// Two point lights of a lamp item, at its place and mirrored in y.
void addLampPair(Ref<Node>& chainEnd, const SceneItem& item)
{
    const Vec3 at = positionAt0(item);
    for (const Vec3& position : {at, Vec3{at.x, -at.y, at.z}}) {
        Ref<PointLight> lamp(new PointLight(item.lightColor, item.lightIntensity, item.lightRange));
        lamp->transform.flags = TransformFlag::Translation;
        lamp->transform.position = position;
        chainEnd->setNextSibling(lamp);
        chainEnd = lamp;
    }
}

class DiruvBuilder {
public:
    explicit DiruvBuilder(const std::vector<SceneItem>& items) : items(items) {}

    bool findMesh()
    {
        mesh = MeshRegistry::instance().find(meshName);
        if (!mesh) {
            reportStartupFailure("Diruv: the mesh %s is not loaded", meshName);
            return false;
        }
        int32_t highest = ironBin;
        for (size_t i = firstPieceItem; i <= lastPieceItem; ++i) {
            if (items[i].layer < 1) {
                reportStartupFailure("Diruv: item %zu of %s is not an object layer", i, sceneFile);
                return false;
            }
            highest = std::max(highest, items[i].layer - 1);
        }
        if (highest >= mesh->binCount()) {
            reportStartupFailure("Diruv: %s has %d bins; the scene draws bin %d", meshName, mesh->binCount(), highest);
            return false;
        }
        return true;
    }

    Ref<Node> surfaces(const Ref<Program>& para, const Ref<Program>& depth)
    {
        Ref<ProgramNode> top(new ProgramNode(para, depth));
        Ref<Model> model(new Model(mesh));
        model->passMask = -1;
        appendChild(top, model);

        Ref<SamplerSetNode> faces = samplers(para, {{"diffuse", "ansikter.jpg"}, {"specular", "ansikter-spec.jpg"},
                                                    {"bumpmap", "ansikter-dot3.jpg"}, {"heightmap", "ansikter-height.jpg"}});
        appendChild(model, faces);
        appendChild(faces, bin(wallBin));
        for (size_t i = firstPieceItem; i <= lastPieceItem; ++i)
            appendChild(faces, piece(items[i]));

        Ref<SamplerSetNode> dome = samplers(para, {{"diffuse", "dome.jpg"}, {"specular", "dome-spec.jpg"},
                                                   {"bumpmap", "dome-dot3.jpg"}, {"heightmap", "dome-height.jpg"}});
        appendChild(model, dome);
        appendChild(dome, bin(domeBin));

        Ref<SamplerSetNode> iron = samplers(para, {{"diffuse", "iron04.jpg"}, {"specular", "white.png"},
                                                   {"bumpmap", "iron04-dot3.jpg"}, {"heightmap", "black.png"}});
        appendChild(model, iron);
        for (size_t driver : {ironItem, secondIronItem})
            appendChild(iron, ironPart(items[driver]));

        Ref<SamplerSetNode> sand = samplers(para, {{"diffuse", "sand.jpg"}, {"specular", "white.png"},
                                                   {"bumpmap", "sand-dot3.jpg"}, {"heightmap", "black.png"}});
        appendChild(model, sand);
        for (size_t i = firstTubeItem; i <= lastTubeItem; ++i)
            appendChild(sand, tube(items[i]));
        return top;
    }

    Ref<Node> crackedFloor(const Ref<Program>& cracks, const Ref<Program>& depth)
    {
        Ref<ProgramNode> top(new ProgramNode(cracks, depth));
        Ref<Model> model(new Model(mesh));
        appendChild(top, model);
        Ref<SamplerSetNode> floorSamplers = samplers(cracks, {{"diffuse", "floor.jpg"}, {"specular", "floor-spec.jpg"},
                                                              {"bumpmap", "floor-dot3.jpg"}, {"alphamap", "cracking.jpg"}});
        appendChild(model, floorSamplers);
        appendChild(floorSamplers, bin(floorBin));
        return top;
    }

private:
    Ref<Node> bin(int32_t index) const { return Ref<Node>(new SubModel(mesh->bins[size_t(index)])); }

    // A piece of the face wall on its own layer; it turns about its pivot when the item's
    // rotation is animated.
    Ref<Node> piece(const SceneItem& item) const
    {
        Ref<Node> node = bin(item.layer - 1);
        if (item.animated[ChannelGroup::Rotation]) {
            node->transform.flags = TransformFlag::Translation | TransformFlag::Rotation | TransformFlag::Pivot;
            node->transform.pivot = item.pivot;
            node->transform.position = positionAt0(item);
            node->addController(Ref<Controller>(new RotationController(item.channels)));
        }
        return node;
    }

    // The iron part (bin 3) about item 3's pivot, moved by `driver`'s channels.
    Ref<Node> ironPart(const SceneItem& driver) const
    {
        Ref<Node> node = bin(ironBin);
        node->transform.flags =
            TransformFlag::Translation | TransformFlag::Rotation | TransformFlag::Scale | TransformFlag::Pivot;
        node->transform.pivot = items[ironItem].pivot;
        node->addController(Ref<Controller>(new PositionRotationScaleController(driver.channels)));
        return node;
    }

    // A tube along the item's path, with a warm light riding at its head.
    Ref<Node> tube(const SceneItem& item) const
    {
        Ref<DiruvWormModel> worm(new DiruvWormModel(item.channels, tubeThickness));
        Ref<PointLight> head(new PointLight({1, 0.8f, 0.6f}, 1, 1));
        head->transform.flags = TransformFlag::Translation;
        head->addController(Ref<Controller>(new PositionController(item.channels)));
        appendChild(worm, head);
        return worm;
    }

    const std::vector<SceneItem>& items;
    Ref<Mesh> mesh;
};

} // namespace

float diruvCrackAlpha(float beat)
{
    return 1.0f - std::min((beat - 368.0f) * 0.125f, 1.2f);
}

Diruv::Diruv()
{
    particles = false;
    ssao = true;
    glow = true;
    selectComposite();
}

Ref<Scene> Diruv::buildScene()
{
    Ref<LightwaveSceneLoader> loader(new LightwaveSceneLoader(140));
    if (!loader->load(sceneFile)) {
        reportStartupFailure("Diruv: cannot read the scene file %s", sceneFile);
        return Ref<Scene>();
    }
    const std::vector<SceneItem>& items = loader->items();
    if (items.size() < itemsNeeded) {
        reportStartupFailure("Diruv: %s has %zu items; the scene needs %zu", sceneFile, items.size(), itemsNeeded);
        return Ref<Scene>();
    }
    const Ref<Program> para = program("deferred_geometry_dot3_para");
    const Ref<Program> cracks = program("deferred_geometry_dot3_cracks");
    const Ref<Program> depth = program("depth_geometry");
    const Ref<ProgramNode> sky = makeSkyNode(TextureRegistry::instance().find("skog_cubemap.dds"));
    if (!para || !cracks || !sky) {
        reportStartupFailure("Diruv: a geometry program or the sky mesh is not loaded");
        return Ref<Scene>();
    }
    DiruvBuilder builder(items);
    if (!builder.findMesh())
        return Ref<Scene>();

    Ref<Group> root(new Group);
    root->passMask = -1;

    Ref<Camera> eye(new Camera);
    eye->fov = 45;
    eye->near = 1;
    eye->far = 256;
    eye->transform.flags = TransformFlag::Translation | TransformFlag::Rotation;
    eye->addController(Ref<Controller>(new CameraController(items.back().channels)));
    root->setNextSibling(eye);

    Ref<Node> chainEnd(new AmbientLight({1, 1, 1}, 0.1f));
    eye->setNextSibling(chainEnd);
    for (size_t i = firstLampItem; i <= lastLampItem; ++i)
        addLampPair(chainEnd, items[i]);

    appendChild(root, builder.surfaces(para, depth));
    appendChild(root, builder.crackedFloor(cracks, depth));
    appendChild(root, sky);

    Ref<Scene> built(new Scene);
    built->root = root;
    return built;
}

void Diruv::render(RenderContext& context, float beat)
{
    glowEngine->color[0] = glowEngine->color[1] = glowEngine->color[2] = 0.5f;
    glowEngine->color[3] = 2.0f;
    ssaoEngine->aoRadiusX = ssaoEngine->aoRadiusY = 12;
    if (const Ref<Program>& cracks = ProgramRegistry::instance().find("deferred_geometry_dot3_cracks")) {
        // Straight to GL: the device rebinds every program it draws with anyway.
        gl.UseProgram(cracks->glName);
        setUniform(*cracks, "alpha", {diruvCrackAlpha(beat)});
        gl.UseProgram(0);
    }
    DeferredScene::render(context, beat);
}
