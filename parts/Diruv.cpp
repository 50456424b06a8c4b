/*
 * Builds the scene graph in two halves: root's children are what is drawn, nested as program,
 * model, sampler set and bins, while the camera, the ambient light and the lamps follow root as a
 * chain of siblings. DiruvBuilder makes the textured surfaces from one shared mesh. The scene file
 * has to be loaded before it runs, since pivots and motion channels come from the file's items.
 * Movement is left to controllers attached during the build, and the cracks' alpha to a callback
 * registered with frameUniforms.
 */
#include "parts/Diruv.h"

#include "anim/Controllers.h"
#include "content/show/Diruv.h"
#include "parts/DiruvWormModel.h"
#include "parts/SceneBuild.h"
#include "render/Uniform.h"
#include "scene/Group.h"
#include "scene/Model.h"

#include <algorithm>

namespace {

using namespace diruv;

constexpr float tubeThickness = 0.1f;

// Two point lights of a lamp item that stands still: at its place and mirrored in y.
void addLampPair(Ref<Node>& chainEnd, const SceneBuild& build, int item)
{
    // The item is turned into a light twice, so that flipping one leaves the other in place: a
    // lamp at y = 5 gets a partner at y = -5.
    const Ref<PointLight> mirrored = build.pointLight(item);
    mirrored->transform.position.y = -mirrored->transform.position.y;
    chainAfter(chainEnd, build.pointLight(item));
    chainAfter(chainEnd, mirrored);
}

class DiruvBuilder {
public:
    // Holds a reference to build, so the builder must not outlive it. The mesh is fetched once and
    // serves the models of both programs.
    explicit DiruvBuilder(SceneBuild& build) : build(build), mesh(build.mesh(meshFile)) {}

    Ref<Node> surfaces(const Ref<Program>& para, const Ref<Program>& depth)
    {
        Ref<ProgramNode> top(new ProgramNode(para, depth));
        Ref<Model> model(new Model(mesh));
        // Puts these surfaces in every pass; crackedFloor leaves its model's mask at the default.
        model->passMask = everyPass;
        appendChild(top, model);

        Ref<SamplerSetNode> faces = build.samplerNode(para, material("ansikter", Relief::BumpAndHeight));
        appendChild(model, faces);
        appendChild(faces, bin(wallBin));
        for (int item : pieceItems)
            appendChild(faces, piece(item));

        Ref<SamplerSetNode> dome = build.samplerNode(para, material("dome", Relief::BumpAndHeight));
        appendChild(model, dome);
        appendChild(dome, bin(domeBin));

        // The same program draws the faces, dome, iron and sand, so the last two also fill its
        // heightmap sampler, with black.png.
        Ref<SamplerSetNode> iron = build.samplerNode(para, {{"diffuse", "iron04.jpg"}, {"specular", "white.png"},
                                                            {"bumpmap", "iron04-dot3.jpg"}, {"heightmap", "black.png"}});
        appendChild(model, iron);
        for (int driver : {ironItem, secondIronItem})
            appendChild(iron, ironPart(build.item(driver)));

        Ref<SamplerSetNode> sand = build.samplerNode(para, {{"diffuse", "sand.jpg"}, {"specular", "white.png"},
                                                            {"bumpmap", "sand-dot3.jpg"}, {"heightmap", "black.png"}});
        appendChild(model, sand);
        for (int item : tubeItems)
            appendChild(sand, tube(build.item(item)));
        return top;
    }

    Ref<Node> crackedFloor(const Ref<Program>& cracks, const Ref<Program>& depth)
    {
        Ref<ProgramNode> top(new ProgramNode(cracks, depth));
        Ref<Model> model(new Model(mesh));
        appendChild(top, model);
        SamplerTextures floor = material("floor");
        // Added before the sampler set is built from the list, because the cracks program needs
        // this map on top of the floor's own material.
        floor.push_back({"alphamap", "cracking.jpg"});
        Ref<SamplerSetNode> floorSamplers = build.samplerNode(cracks, floor);
        appendChild(model, floorSamplers);
        appendChild(floorSamplers, bin(floorBin));
        return top;
    }

private:
    Ref<Node> bin(int index) { return Ref<Node>(new SubModel(build.bin(mesh, index))); }

    // A piece of the face wall on its own layer; it turns about its pivot when the item's
    // rotation is animated.
    Ref<Node> piece(int itemIndex)
    {
        const SceneItem& item = build.item(itemIndex);
        Ref<Node> node(new SubModel(build.layerBin(mesh, itemIndex)));
        // A piece without animated rotation keeps its default placement and gets no controller.
        // For a turning piece the position is set once here, as the controller drives only the
        // rotation.
        if (item.animated[ChannelGroup::Rotation]) {
            node->transform.flags = Placement::TurnedAboutPivot;
            node->transform.pivot = item.pivot;
            node->transform.position = positionAt0(item);
            node->addController(Ref<Controller>(new RotationController(item.channels)));
        }
        return node;
    }

    // The iron part about the first ring's pivot, moved by `driver`'s channels.
    Ref<Node> ironPart(const SceneItem& driver)
    {
        Ref<Node> node = bin(ironBin);
        node->transform.flags = Placement::TurnedScaledAboutPivot;
        // Both drivers move the same bin, so the pivot is ironItem's in either case and not the
        // driver's own.
        node->transform.pivot = build.item(ironItem).pivot;
        node->addController(Ref<Controller>(new PositionRotationScaleController(driver.channels)));
        return node;
    }

    // A tube along the item's path, with a warm light riding at its head.
    static Ref<Node> tube(const SceneItem& item)
    {
        Ref<DiruvWormModel> worm(new DiruvWormModel(item.channels, tubeThickness));
        Ref<PointLight> head(new PointLight({1, 0.8f, 0.6f}, 1, 1));
        head->transform.flags = TransformFlag::Translation;
        // Reads the same channels as the tube's path, which keeps the light on that path; it needs
        // no rotation or scale, hence the Translation flag alone.
        head->addController(Ref<Controller>(new PositionController(item.channels)));
        appendChild(worm, head);
        return worm;
    }

    SceneBuild& build;
    const Ref<Mesh> mesh;
};

} // namespace

float diruvCrackAlpha(float beat)
{
    // Beat 372 gives 0.5 and beat 376 gives 0; the cap of 1.2 then lets the value go on to -0.2
    // before it holds. There is no limit on the other side, so a beat before the scene's start
    // gives more than 1.
    return 1.0f - std::min((beat - diruvRange.start) * 0.125f, 1.2f);
}

namespace {

// A function of its own because the base class takes the finished look in its constructor.
DeferredLook diruvLook()
{
    DeferredLook look;
    look.ssao = look.glow = true;
    look.glowColour = {0.5f, 0.5f, 0.5f, 2.0f};
    look.occlusionRadius = 12;
    return look;
}

} // namespace

Diruv::Diruv() : DeferredScene(diruvLook()) {}

Ref<Scene> Diruv::buildScene()
{
    SceneBuild build("Diruv");
    // Checked at once, since the steps below pick items out of the loaded scene. The later lookups
    // are not tested here; the result is whatever finish returns.
    if (!build.loadScene(sceneFile, itemCount))
        return Ref<Scene>();
    const Ref<Program> para = build.program("deferred_geometry_dot3_para");
    const Ref<Program> cracks = build.program("deferred_geometry_dot3_cracks");
    // The callback captures nothing, because it runs once a frame after buildScene's locals are
    // gone.
    frameUniforms.on(cracks, [](const Program& p, float beat) { setUniform(p, "alpha", {diruvCrackAlpha(beat)}); });
    const Ref<Program> depth = build.program("depth_geometry");
    DiruvBuilder builder(build);

    Ref<Group> root(new Group);
    root->passMask = everyPass;

    const Ref<Camera> eye = build.camera(cameraItem);
    root->setNextSibling(eye);

    Ref<Node> chainEnd(new AmbientLight({1, 1, 1}, 0.1f));
    eye->setNextSibling(chainEnd);
    // chainEnd is passed by reference, so each pair is linked on behind the one before it.
    for (int item : lampItems)
        addLampPair(chainEnd, build, item);

    appendChild(root, builder.surfaces(para, depth));
    appendChild(root, builder.crackedFloor(cracks, depth));
    appendChild(root, build.sky("skog_cubemap.dds"));
    return build.finish(root);
}
