/*
 * Builds a deferred river scene and adds two effects of its own: a painting that flows by feeding
 * each frame's distorted picture into the next, and a rose of particles raised from the outline in
 * a height picture. buildScene() reads the outline, sets up both effects and then assembles the
 * camera, lights and geometry. Each frame, render() advances the painting before
 * DeferredScene::render(), because the river's surface samples the result. update() and
 * afterParticles() share the test against roseBeat, so the rose is neither moved nor drawn before
 * that beat.
 */
#include "parts/Rirazo.h"

#include "anim/Controllers.h"
#include "assets/ImageLoaders.h"
#include "content/show/Rirazo.h"
#include "parts/ForwardParticles.h"
#include "parts/RirazoEffects.h"
#include "parts/SceneBuild.h"
#include "render/Uniform.h"
#include "scene/Group.h"
#include "scene/Model.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rirazo;

constexpr float flowOrigin = 196;   // the flow's "time" is 0 here
constexpr float flowRate = 0.1f;    // its units per beat
constexpr float tetrahedronRate = 1.5f;
constexpr float riverHeight = 6;    // how far the ripples lift the river
constexpr float flowStep = 0.033333335f;
constexpr int32_t rosePerPoint = 6; // particles per outline point

constexpr float thinTube = 0.04f;
constexpr float thickTube = 0.5f;

const char* const waterProgram = "water_plane_2";
const char* const tetrahedronProgram = "mesh_tetrahedron";
const char* const grassProgram = "grass";

// The first outline of the height picture's shapes, in its pixels (y down); fails the
// build when the picture cannot be read or holds no shape.
ImageComponentFinder::Contour readRoseOutline(SceneBuild& build)
{
    const std::string path = std::string("data/textures/") + roseHeightTexture;
    PNGLoader png;
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0, channels = 0;
    if (!png.decodePixels(path, pixels, width, height, channels)) {
        build.fail("cannot read the height picture %s: %s", path.c_str(), png.failure().c_str());
        return {};
    }
    // The first channel is the height; a zero there is the shape.
    std::vector<uint8_t> heights(size_t(width) * size_t(height));
    // The pixels are interleaved, so the first channel of pixel i is byte i * channels: with four
    // channels, pixel 2 has its height at byte 8.
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = pixels[i * size_t(channels)];
    ImageComponentFinder finder;
    // A count of zero has to end here, because front() below needs at least one contour.
    if (finder.find(heights.data(), width, height) == 0) {
        build.fail("the height picture %s has no shape to raise the rose from", path.c_str());
        return {};
    }
    return finder.contours().front();
}

// Each public method returns a finished subtree for buildScene() to hang under the root. Iron,
// figure and grass pass a depth program as the second one of their ProgramNode; the tetrahedron
// and the river pass an empty one. The SceneBuild is held by reference and must outlive the
// builder.
class RirazoBuilder {
public:
    explicit RirazoBuilder(SceneBuild& build) : build(build), mesh(build.mesh(meshFile)) {}

    // The river bed, the iron of the railings, bridge, sluice and wheels, and the tubes.
    Ref<Node> ironAndRiverBed(const Ref<Program>& depth)
    {
        const Ref<Program> dot3 = build.program("deferred_geometry_dot3");
        Ref<ProgramNode> top(new ProgramNode(dot3, depth));
        // The wheels and the tubes cast the sun's shadow; the walk of the shadow map
        // reaches them only through parents in every pass. The river bed and the fixed
        // iron take the shadow and cast none.
        top->passMask = everyPass;
        Ref<Model> model = modelUnder(top);
        model->passMask = everyPass;
        Ref<SamplerSetNode> bed = build.samplerNode(
            dot3, {{"diffuse", "riverbottom.jpg"}, {"specular", "riverbottom.jpg"}, {"bumpmap", "riverbottom-dot3.jpg"}});
        appendChild(model, bed);
        appendChild(bed, bin(riverBedBin));

        Ref<SamplerSetNode> iron = build.samplerNode(dot3, material("iron02"));
        iron->passMask = everyPass;
        appendChild(model, iron);
        // These bins keep their default pass mask although their parent is in every pass; that is
        // what leaves the fixed iron out of the shadow map, while the wheels below set the mask
        // themselves.
        for (int index : {railingBin, bridgeBin, sluiceBin})
            appendChild(iron, bin(index));
        for (int item : wheelItems)
            appendChild(iron, wheel(build.item(item)));

        Ref<SamplerSetNode> tubes = build.samplerNode(dot3, material("iron02"));
        tubes->passMask = everyPass;
        appendChild(model, tubes);
        for (int item : tubeItems) {
            // Picks both the thickness, 0.5 against 0.04, and the model's last argument. An item
            // listed only in thickTubeItems gets no tube, since the loop runs over tubeItems.
            const bool thick = thickTubeItems.contains(item);
            Ref<Node> tube(new LurhornWormModel(build.item(item).channels, thick ? thickTube : thinTube, thick));
            tube->passMask = everyPass;
            appendChild(tubes, tube);
        }
        return top;
    }

    Ref<Node> figure(const Ref<Program>& depth)
    {
        const Ref<Program> para = build.program("deferred_geometry_dot3_para");
        Ref<ProgramNode> top(new ProgramNode(para, depth));
        Ref<SamplerSetNode> engel = build.samplerNode(para, material("engel", Relief::BumpAndHeight));
        appendChild(modelUnder(top), engel);
        appendChild(engel, bin(angelBin));
        return top;
    }

    Ref<Node> grass()
    {
        const Ref<Program> blades = build.program(grassProgram);
        Ref<ProgramNode> top(new ProgramNode(blades, build.program("depth_geometry_alpha")));
        Ref<SamplerSetNode> oat = build.samplerNode(blades, {{"diffuse", "oat_texture.png"}, {"specular", "oat_texture.png"}});
        appendChild(modelUnder(top), oat);
        // Without culling, blades facing away from the camera are drawn as well. The state node
        // sits directly above the grass bin, so it covers nothing else.
        RasterizerState twoSided;
        twoSided.cull = false;
        Ref<Node> raster(new RasterizerStateNode(twoSided));
        appendChild(oat, raster);
        appendChild(raster, bin(grassBin));
        return top;
    }

    Ref<Node> tetrahedron()
    {
        const Ref<Program> program = build.program(tetrahedronProgram);
        Ref<ProgramNode> top(new ProgramNode(program, Ref<Program>()));
        SamplerTextures rippledIron = material("iron02");
        rippledIron.push_back({"flow", "water-dot3.jpg"});
        Ref<SamplerSetNode> iron = build.samplerNode(program, rippledIron);
        appendChild(modelUnder(top), iron);
        appendChild(iron, Ref<Node>(new TetrahedronSubModel(build.bin(mesh, tetrahedronBin), program, {0, 0, 0}, {7, 5, 2})));
        return top;
    }

    // The river surface showing the flowing painting ("temp_buffer") over its bed.
    Ref<Node> river()
    {
        const Ref<Program> water = build.program(waterProgram);
        Ref<ProgramNode> top(new ProgramNode(water, Ref<Program>()));
        // "temp_buffer" is what flowPainting() draws into, so the painting must be advanced before
        // this node is drawn in the same frame.
        Ref<SamplerSetNode> samplers =
            build.samplerNode(water, {{"base", "riverbottom.jpg"}, {"diffuse", "temp_buffer"}, {"bumpmap", "water-dot3.jpg"},
                                      {"flow", "flow.png"}, {"foam", "foam.jpg"}});
        appendChild(modelUnder(top), samplers);
        appendChild(samplers, bin(waterBin));
        return top;
    }

private:
    Ref<Model> modelUnder(const Ref<Node>& parent)
    {
        Ref<Model> model(new Model(mesh));
        appendChild(parent, model);
        return model;
    }

    Ref<Node> bin(int index) { return Ref<Node>(new SubModel(build.bin(mesh, index))); }

    // A wheel where its item is at time 0, turned by the item's channels when they move it.
    Ref<Node> wheel(const SceneItem& item)
    {
        Ref<Node> node = bin(wheelBin);
        node->passMask = everyPass;
        node->transform.flags = Placement::Turned;
        node->transform.position = positionAt0(item);
        node->transform.rotation = turnAt0(item);
        // The test is on the position channels: a wheel whose item has only rotation animated gets
        // no controller and stays as it was at time 0.
        if (item.animated[ChannelGroup::Position])
            node->addController(Ref<Controller>(new PositionRotationController(item.channels)));
        return node;
    }

    SceneBuild& build;
    const Ref<Mesh> mesh;
};

} // namespace

// Beat 206 gives (206 - 196) * 0.1 = 1, and earlier beats than 196 give negative times. The
// river's uniform and the distortion both use this function, which keeps the surface and the
// painting in step.
float rirazoFlowTime(float beat)
{
    return (beat - flowOrigin) * flowRate;
}

// Two beats after tetrahedronBeat the time is 3; before that beat it is negative.
float rirazoTetrahedronTime(float beat)
{
    return (beat - tetrahedronBeat) * tetrahedronRate;
}

namespace {

// A function, because the base class constructor needs the finished look before the body of
// Rirazo's own constructor could fill one in.
DeferredLook rirazoLook()
{
    DeferredLook look;
    look.ssao = look.glow = true;
    look.glowColour = {0.25f, 0.25f, 0.25f, 2.0f};
    return look;
}

} // namespace

Rirazo::Rirazo() : DeferredScene(rirazoLook()) {}

Ref<Scene> Rirazo::buildScene()
{
    SceneBuild build("Rirazo");
    // Read first, since both the emitter and the number of particles come from the outline; a
    // picture that fails ends the build before the scene is loaded.
    roseOutline = readRoseOutline(build);
    if (build.failed())
        return Ref<Scene>();
    roseProgram = build.program("rose_particle");
    roseSamplers = build.samplers(
        roseProgram, {{"particle", "pointlight.png"}, {"lut", paintingTexture}, {"normal_depth", "normal_depth"}});
    // Sized by the outline: 200 points make 1200 particles.
    roseParticles = makeParticleSystem(std::make_unique<RoseEmitter>(roseOutline), int32_t(roseOutline.size()) * rosePerPoint);

    if (!build.loadScene(sceneFile, itemCount))
        return Ref<Scene>();

    // The same texture is the "feedback" input of distortSamplers below, so what is copied into it
    // in one frame is what the next frame distorts.
    feedback = refCast<Texture2D>(build.texture("copy_buffer"));
    const Ref<Program> distort = build.program("paint_distort");
    distortEngine = new DistortEngine;
    distortEngine->init(distort, build.framebuffer("TempBuffer"));
    distortSamplers = build.samplers(distort, {{"flow", "flow.png"}, {"feedback", "copy_buffer"}, {"tex", paintingTexture}});
    // For the first frame only, when "copy_buffer" does not yet hold a flow of this scene: the
    // painting itself stands in as the feedback.
    firstFlowSamplers = build.samplers(distort, {{"flow", "flow.png"}, {"feedback", paintingTexture}, {"tex", paintingTexture}});
    // Cleared on each build, so a rebuilt scene starts again from the untouched painting.
    feedbackStarted = false;

    Ref<Group> root(new Group);
    root->passMask = everyPass;
    const Ref<Camera> eye = build.camera(cameraItem);
    root->setNextSibling(eye);

    // The camera, the sun and the point lights are strung together as siblings after the root,
    // with chainEnd marking where the next one is linked.
    Ref<Node> chainEnd = eye;
    Ref<DirectionalLight> sun(new DirectionalLight({1, 1, 1}, 0.25f, 32));
    sun->transform.flags = Placement::Turned;
    sun->transform.position = {4.6f, 26, 45};
    sun->transform.rotation = {0.17453292f, -0.8360127f, 0};
    chainAfter(chainEnd, sun);
    build.castShadow(*this, sun);
    // The range may hold lights of other types; they are passed over, and the directional sun is
    // the one made by hand above.
    for (int item : lightItems)
        if (build.item(item).lightType == LightType::Point)
            chainAfter(chainEnd, build.pointLight(item));

    const Ref<Program> depth = build.program("depth_geometry");
    RirazoBuilder builder(build);
    appendChild(root, builder.ironAndRiverBed(depth));
    appendChild(root, builder.figure(depth));
    appendChild(root, builder.grass());
    appendChild(root, builder.tetrahedron());
    appendChild(root, builder.river());
    frameUniforms.on(build.program(waterProgram), [](const Program& p, float beat) {
        setUniform(p, "time", {rirazoFlowTime(beat)});
        setUniform(p, "height", {riverHeight});
    });
    frameUniforms.on(build.program(tetrahedronProgram),
                     [](const Program& p, float beat) { setUniform(p, "time", {rirazoTetrahedronTime(beat)}); });
    frameUniforms.on(build.program(grassProgram), [](const Program& p, float beat) { setUniform(p, "time", {beat}); });
    return build.finish(root);
}

void Rirazo::flowPainting(RenderContext& context, float beat)
{
    // Does nothing until buildScene() has made the engine and found the feedback texture.
    if (!distortEngine || !feedback)
        return;
    distortEngine->direction[0] = 0;
    distortEngine->direction[1] = 2;
    // A fixed step for each rendered frame, not the beats elapsed. As every frame builds on the
    // last, the picture depends on how many frames have been drawn, not on the beat alone.
    distortEngine->deltaTime = flowStep;
    distortEngine->time = rirazoFlowTime(beat);
    distortEngine->render(context, feedbackStarted ? distortSamplers : firstFlowSamplers);
    // Set only after the draw, which still needed the old value to choose its samplers.
    feedbackStarted = true;
    // Keep this frame's flow (in "TempBuffer", still bound) for the next one: the
    // post-processing reuses "TempBuffer" later in the frame.
    feedback->copyFromReadFramebuffer();
}

void Rirazo::render(RenderContext& context, float beat)
{
    flowPainting(context, beat);
    DeferredScene::render(context, beat);
}

void Rirazo::update(float beat)
{
    DeferredScene::update(beat);
    // The pointer is empty until the scene is built. The beat test is the exact complement of the
    // one in afterParticles(), so at roseBeat itself the particles are updated and may be drawn.
    if (roseParticles && beat >= roseBeat)
        roseParticles->preUpdate(beat);
}

void Rirazo::afterParticles(RenderContext& context, const Matrix4& view, float beat)
{
    if (beat < roseBeat)
        return;
    ForwardParticles rose(context, *this, view, beat, roseProgram, true);
    // Added light does not depend on the order of the particles, so they need no sorting. The list
    // only borrows the system; roseParticles keeps owning it.
    rose.draw(ParticleBlend::Add, roseSamplers, {roseParticles.get()});
}
