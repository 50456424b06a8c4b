/*
 * Assembles one scene graph for the river opening and draws it twice a frame, choosing nodes by
 * pass mask. init() collects the framebuffer, programs and cloud bursts, then buildScene() hangs
 * ribbons, pieces, water and clouds under one blending root; the word pieces fill the cloud
 * schedule, which is put in beat order once the graph is finished. Per frame, update() moves the
 * scene and the capture camera, and render() sets the time uniforms, runs the bursts, draws the
 * mirrored view into a framebuffer and then the upright view, whose water samples that picture,
 * into the window. init() must have succeeded before update() or render(), which dereference what
 * it creates.
 */
#include "parts/Intro.h"

#include "content/show/Intro.h"
#include "effects/PaperSpline.h"
#include "parts/IntroPieces.h"
#include "parts/SceneBuild.h"
#include "render/Uniform.h"
#include "scene/Model.h"

#include <algorithm>

namespace {

using namespace intro;

constexpr float burstLength = 24; // beats
// Background of the window pass only; the mirror picture is cleared to transparent black instead.
constexpr float clearColour[4] = {0.051960785f, 0.060784314f, 0.09117647f, 1.0f};
// The mirror shows the clouds at a quarter of their brightness, their alpha too, and
// their blue at an eighth, so the glow over the water is warmer than the clouds.
constexpr float mirroredCloudColour[4] = {0.25f, 0.25f, 0.125f, 0.25f};
constexpr float cloudColour[4] = {1, 1, 1, 1};

Vec3 vec(const float (&v)[3])
{
    return {v[0], v[1], v[2]};
}

// Each public method returns the top of a finished subtree for the caller to hang under the root.
// The builder holds a reference to the SceneBuild, so it must not outlive it, and one mesh serves
// the pieces, the ornaments and the water.
class IntroBuilder {
public:
    explicit IntroBuilder(SceneBuild& build) : build(build), mesh(build.mesh(meshFile)) {}

    // The river and its branches as paper ribbons that grow with the program's "time".
    Ref<Node> ribbons(const Ref<Program>& branch)
    {
        // The parents carry the Mirrored bit as well as the ribbons, because a masked walk reaches
        // a node only through parents that take part in the same pass.
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(branch, false), IntroPass::Mirrored);

        Ref<Node> wide = inPasses(build.samplerNode(branch, {{"diffuse", "branch.png"}}), IntroPass::Mirrored);
        appendChild(top, wide);
        const SceneItem& river = build.item(riverItem);
        PetalSplineFunctor riverCurve(river.channels[Channel::PositionX], river.channels[Channel::PositionY],
                                      river.channels[Channel::PositionZ], 3, 0);
        // The river gets 2048 samples, about six times the 341 of a branch or twig.
        addRibbon(wide, river, riverCurve, 2048);
        for (int item : branchItems)
            addBranch(wide, build.item(item), 3);

        Ref<Node> thin = inPasses(build.samplerNode(branch, {{"diffuse", "branch-2.png"}}), IntroPass::Mirrored);
        appendChild(top, thin);
        for (int item : twigItems)
            addBranch(thin, build.item(item), 0.5f);
        return top;
    }

    // The pattern pieces, the word pieces (each one a dissolve event) and the ornaments.
    Ref<Node> pieces(std::vector<CloudEvent>& events)
    {
        const Ref<Program> petal = build.program("petal");
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(petal, false), everyPass);
        Ref<Node> model = inPasses<Model>(new Model(mesh), everyPass);
        appendChild(top, model);

        struct Group {
            const char* texture;
            IndexRange items;
            bool layered;
        };
        const Group groups[] = {{"pattern_01.png", patternItems1, false},
                                {"pattern_02.png", patternItems2, false},
                                {"pattern_03.png", patternItems3, false}};
        // Outlives the loop on purpose: the layered pieces join whichever node it held last, so
        // reordering the groups would change their texture.
        Ref<Node> samplers;
        for (const Group& group : groups) {
            samplers = inPasses(build.samplerNode(petal, {{"diffuse", group.texture}}), IntroPass::Mirrored);
            appendChild(model, samplers);
            for (int item : group.items)
                appendChild(samplers, piece(item, build.bin(mesh, item), 0.1f));
        }
        for (int item : layeredPatternItems) // still under "pattern_03.png"
            appendChild(samplers, piece(item, build.layerBin(mesh, item), 0.1f));

        Ref<Node> words = inPasses(build.samplerNode(petal, {{"diffuse", "intro_text.png"}}), everyPass);
        appendChild(model, words);
        // Runs from 0 to 31 and wraps, so a 33rd word would share 0 with the first. It is handed
        // out in item order, before the events are sorted by beat, so it does not tell an event's
        // place in the schedule.
        int32_t bit = 0;
        for (int item : wordItems) {
            // Odd item numbers lie at 0.2 and even ones at 0.4, both above the pattern pieces at
            // 0.1.
            Ref<Node> word = piece(item, build.layerBin(mesh, item), item % 2 ? 0.2f : 0.4f);
            appendChild(words, word);
            // The beat of the last scale-x key becomes the word's dissolve time. Without such a
            // key there is no time to take, so the build fails instead of leaving the word without
            // a cloud.
            const Ref<Envelope>& scaleX = build.item(item).channels[Channel::ScaleX];
            if (!scaleX || !scaleX->lastKey())
                build.fail("word item %d has no scale-x keys to time its dissolve", item);
            else
                events.push_back({word, {0.5f, 0.5f}, scaleX->lastKey()->time, bit});
            bit = (bit + 1) % 32;
        }
        // Hung under the words' samplers, the ornaments are drawn with "intro_text.png" too.
        addOrnaments(words);
        return top;
    }

    // The water film over everything, mirroring the picture in "SecondaryBuffer"; it
    // flows with the program's "time".
    Ref<Node> water(const Ref<Program>& program)
    {
        // The Water bit on this top node keeps the whole film out of the mirrored pass. Drawn
        // there, it would sample "light_accumulation" while that texture is being rendered into.
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(program, false), IntroPass::Water);
        Ref<Node> model(new Model(mesh));
        appendChild(top, model);
        Ref<Node> samplers = build.samplerNode(program, {{"bumpmap", "water-dot3.jpg"},
                                                         {"diffuse", "riverbottom.jpg"},
                                                         {"flow", "flow.png"},
                                                         {"overlay", "light_accumulation"}});
        appendChild(model, samplers);
        Ref<Node> plane(new SubModel(build.bin(mesh, waterBin)));
        plane->transform.flags = TransformFlag::Translation;
        plane->transform.position = vec(waterPosition);
        appendChild(samplers, plane);
        return top;
    }

    // The slots' cloud nodes, added glowing over whatever lies behind them.
    Ref<Node> clouds(const std::vector<CloudSlot>& slots)
    {
        const Ref<Program> draw = build.program("pcloud_draw");
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(draw, true), IntroPass::Mirrored);
        // Added light gives the same sum in whatever order the sprites come, so they need neither
        // sorting nor depth writes. With the test off as well, nearer paper does not hide them.
        DepthStencilState untested;
        untested.depthTest = false;
        untested.depthWrite = false;
        Ref<Node> additive = inPasses<BlendDepthStencilStateNode>(new BlendDepthStencilStateNode(BlendState::preset(BlendPreset::Add), untested), everyPass);
        appendChild(top, additive);
        Ref<Node> sprite = inPasses(build.samplerNode(draw, {{"tex", "pointlight.png"}}), everyPass);
        appendChild(additive, sprite);
        for (const CloudSlot& slot : slots) {
            // Only slots already in the list get into the graph, which is why init() runs
            // bursts->init() before buildScene().
            slot.node->passMask = IntroPass::Mirrored;
            appendChild(sprite, slot.node);
        }
        return top;
    }

private:
    // A cut piece at its item's place (at `height`) that spins and scales with it.
    Ref<Node> piece(int itemIndex, const MeshBin& bin, float height)
    {
        const SceneItem& item = build.item(itemIndex);
        Ref<Node> node = inPasses<SubModel>(new SubModel(bin), IntroPass::Mirrored);
        const Vec3 at = positionAt0(item);
        node->transform.flags = Placement::TurnedScaledAboutPivot;
        // The item's own y is dropped for the caller's height, so the stacking of the paper layers
        // does not depend on the scene file.
        node->transform.position = {at.x, height, at.z};
        node->transform.pivot = item.pivot;
        // The controller rewrites rotation, scale and visibility at each beat but leaves position
        // and pivot alone, so those two are set once here.
        node->addController(Ref<Controller>(new PetalController(item.channels)));
        return node;
    }

    // Spans the item's path from its first to its last x key. An item without x keys, or a curve
    // that yields no mesh, adds nothing and does not fail the build.
    void addRibbon(const Ref<Node>& parent, const SceneItem& item, PaperSplineFunctor& curve, int32_t samples)
    {
        const Ref<Envelope>& x = item.channels[Channel::PositionX];
        if (!x || !x->firstKey())
            return;
        const Ref<Mesh> ribbon = PaperSpline::buildMesh(x->lastKey()->time, curve, x->firstKey()->time, samples);
        if (ribbon)
            appendChild(parent, inPasses<SimpleModel>(new SimpleModel(ribbon, true), IntroPass::Mirrored));
    }

    void addBranch(const Ref<Node>& parent, const SceneItem& item, float startHalfWidth)
    {
        BranchSplineFunctor curve(item.channels[Channel::PositionX], item.channels[Channel::PositionY],
                                  item.channels[Channel::PositionZ], startHalfWidth);
        addRibbon(parent, item, curve, 341);
    }

    void addOrnaments(const Ref<Node>& parent)
    {
        const std::vector<OrnamentPlacement> placements = placeOrnaments(build.item(riverItem).channels);
        if (placements.empty()) {
            build.fail("the river item %d has no path for the ornaments", riverItem);
            return;
        }
        const MeshBin rosette = build.bin(mesh, ornamentBin);
        for (size_t i = 0; i < placements.size(); ++i) {
            const OrnamentPlacement& o = placements[i];
            Ref<Node> ornament = inPasses<SubModel>(new SubModel(rosette), IntroPass::Mirrored);
            ornament->transform.flags = Placement::TurnedScaledAboutPivot;
            // The placement's y is replaced by -0.6 for even and -0.4 for odd indices, so
            // consecutive ornaments lie on two levels, both below the cut pieces.
            ornament->transform.position = {o.position.x, i % 2 ? -0.4f : -0.6f, o.position.z};
            ornament->transform.rotation = {o.heading, 0, 0};
            ornament->transform.pivot = vec(ornamentPivot);
            // Starts one beat after the ornament's place on the path: a path time of 12 pops up at
            // beat 13.
            ornament->addController(Ref<Controller>(new OrnamentController(o.pathTime + 1, o.size, o.heading)));
            appendChild(parent, ornament);
        }
    }

    SceneBuild& build;
    const Ref<Mesh> mesh;
};

} // namespace

// Negating the column that multiplies y makes a point at y = 3 land where y = -3 lands under the
// plain view. Such a reflection also reverses the winding of triangles, so whoever draws with this
// matrix must not cull by facing.
Matrix4 mirroredView(const Matrix4& view)
{
    Matrix4 mirrored = view;
    for (int row = 0; row < 4; ++row)
        mirrored.at(row, 1) = -view.at(row, 1);
    return mirrored;
}

// The drifts belong to places in beat order, not to particular words, so the sort has to come
// first. Events at beats 30, 10 and 20 become 10, 20, 30, and the one at beat 20, now index 1,
// gets (0.5, -0.5). Stability keeps words with equal beats in item order, so the same word gets
// the same drift each time.
void orderIntroDissolves(std::vector<CloudEvent>& events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const CloudEvent& a, const CloudEvent& b) { return a.time < b.time; });
    struct Drift {
        size_t event;
        float x, y;
    };
    for (const Drift& drift : {Drift{1, 0.5f, -0.5f}, Drift{4, 0.5f, -0.5f}, Drift{6, 0.5f, -0.5f},
                               Drift{8, 0.5f, -0.5f}, Drift{9, -0.5f, -0.5f}}) {
        // A shorter schedule skips the places it lacks: with five events only 1 and 4 are changed.
        if (drift.event < events.size()) {
            events[drift.event].vector[0] = drift.x;
            events[drift.event].vector[1] = drift.y;
        }
    }
}

bool Intro::init()
{
    SceneBuild build("Intro");
    mirrorTarget = build.framebuffer("SecondaryBuffer");
    mirror = refCast<Texture2D>(build.texture("light_accumulation"));
    water = build.program("water");
    cloudDraw = build.program("pcloud_draw");
    const Ref<Program> capture = build.program("object_to_fbo");
    const Ref<Program> update = build.program("pcloud_update");
    const Ref<SamplerSet> captureSamplers = build.samplers(capture, {{"diffuse", "intro_text.png"}});
    // The build gathers failures, so the requests above go unchecked one by one; this test must
    // stay ahead of the first use of mirrorTarget below.
    if (build.failed())
        return false;
    // This size also serves as the window's viewport, the cameras' aspect and the texel size in
    // drawPass().
    width = mirrorTarget->width;
    height = mirrorTarget->height;

    CloudRules rules;
    rules.slotCount = 6;
    rules.burstLength = burstLength;
    rules.maskInVector = false;
    rules.unitScale = true;
    CloudCapture how;
    how.program = capture;
    how.samplers = captureSamplers;
    how.sourceMask = IntroPass::Mirrored;
    // Divided as floats, since 16 / 9 in integers would give 1.
    how.aspect = float(width) / float(height);
    bursts = new CloudBursts(rules, how, update);
    if (!bursts->init())
        return false;

    stateSet = new StateSet;
    scene = buildScene(build);
    if (!scene)
        return false;
    // The cameras exist only after buildScene(), so the bursts, already initialised by then,
    // receive them here and not through the capture settings above.
    bursts->capture.camera = captureCamera;
    bursts->capture.viewCamera = renderCamera;
    return true;
}

Ref<Scene> Intro::buildScene(SceneBuild& build)
{
    // Must come before the item and camera lookups below, which read the loaded scene.
    if (!build.loadScene(sceneFile, itemCount))
        return Ref<Scene>();
    IntroBuilder builder(build);

    captureCamera = build.camera(captureCameraItem, Lens{22, 1, 256});
    renderCamera = build.camera(renderCameraItem, Lens{34.5f, 1, 512});
    // The ribbons grow with the beat, the water flows at a 32nd of it.
    const Ref<Program> branch = build.program("branch");
    // Emptied first, so building again does not register the same setters twice.
    frameUniforms.clear();
    frameUniforms.on(branch, [](const Program& p, float beat) { setUniform(p, "time", {beat + 1}); });
    // At beat 32 the water's time is 2 while the ribbons' is 33.
    frameUniforms.on(water, [](const Program& p, float beat) { setUniform(p, "time", {(1.0f / 32.0f) * beat + 1}); });

    // Premultiplied alpha: the paper's colours come multiplied by their coverage.
    root = inPasses<BlendStateNode>(new BlendStateNode(BlendState::preset(BlendPreset::PremultipliedOver)), everyPass);
    // The render camera joins the graph beside the root. The capture camera joins nothing, which
    // is why update() moves it by hand.
    root->setNextSibling(renderCamera);
    std::vector<CloudEvent>& events = bursts->schedule.events;
    events.clear();
    // The append order is the blending order: the water goes over ribbons and pieces, and the
    // clouds add their light last.
    appendChild(root, builder.ribbons(branch));
    appendChild(root, builder.pieces(events));
    appendChild(root, builder.water(water));
    appendChild(root, builder.clouds(bursts->schedule.slots));
    Ref<Scene> built = build.finish(root);
    if (built)
        orderIntroDissolves(events);
    return built;
}

// The destructor calls this too, so it can run a second time or on a part that was never
// initialised. Afterwards clouds() must not be called, as it dereferences the bursts.
void Intro::release()
{
    scene.reset();
    root.reset();
    renderCamera.reset();
    captureCamera.reset();
    bursts.reset();
    stateSet.reset();
    mirrorTarget.reset();
    mirror.reset();
    water.reset();
    cloudDraw.reset();
    frameUniforms.clear();
}

void Intro::update(float beat)
{
    scene->update(beat);
    captureCamera->update(beat);
}

void Intro::render(RenderContext& context, float beat)
{
    Device& device = *context;
    frameUniforms.apply(device, beat);
    device.bindWindowFramebuffer(width, height);
    renderCamera->updateMatrices(float(width) / float(height));
    // Taken by value before the bursts run, since they hold the same camera; both passes below
    // start from this one matrix.
    const Matrix4 view = renderCamera->view;

    // The captures write particle positions, which blending would mix with the
    // capture target's cleared texels: the root blends nothing while they draw.
    const BlendState premultiplied = root->blend;
    root->blend = BlendState{};
    bursts->render(context, beat, *scene, stateSet, width, height);
    // Put back before the two passes, which draw through this same root; otherwise the paper would
    // be drawn unblended.
    root->blend = premultiplied;

    // Mirroring changes only the view, so one projection serves both passes.
    device.setProjection(renderCamera->projection);
    device.applyBlendState(BlendState{});
    device.applyDepthStencilState(StateSet::defaultDepthStencil());
    // Culling stays off because the mirrored view turns front faces into back faces.
    RasterizerState bothSides;
    bothSides.cull = false;
    device.applyRasterizerState(bothSides);
    device.bindFramebuffer(mirrorTarget);
    const float transparent[4] = {0, 0, 0, 0};
    device.clearColour(0, transparent);
    device.clearDepthStencil(1.0f, 0);
    drawPass(device, mirroredView(view), IntroPass::Mirrored, mirroredCloudColour);

    device.applyBlendState(BlendState{});
    // The clouds end the mirror pass with depth writing off, and a depth clear obeys the depth
    // mask in OpenGL, so the defaults return before the window is cleared.
    device.applyDepthStencilState(StateSet::defaultDepthStencil());
    device.applyRasterizerState(bothSides);
    device.bindWindowFramebuffer(width, height);
    device.clearColour(0, clearColour);
    device.clearDepthStencil(1.0f, 0);
    // Rebuilt after the mirror is drawn and before the water samples it; otherwise the smaller
    // levels would still hold an earlier picture.
    mirror->generateMipmaps();
    // Mask 0 selects no single pass and so draws the whole graph, water included.
    drawPass(device, view, 0, cloudColour);
}

void Intro::drawPass(Device& device, const Matrix4& view, int32_t passMask, const float (&colour)[4])
{
    // The "viewport" uniforms receive the size of one pixel, not the size in pixels: a width of
    // 1280 gives 0.00078125.
    const float texel[2] = {1.0f / float(width), 1.0f / float(height)};
    device.useProgram(water);
    setUniform(*water, "viewport", {texel[0], texel[1]});
    device.useProgram(cloudDraw);
    setUniform(*cloudDraw, "viewport", {texel[0], texel[1]});
    setUniform(*cloudDraw, "color", {colour[0], colour[1], colour[2], colour[3]});
    // The state set is reused by both passes, so it is reset to start each walk without what the
    // previous one left in it.
    stateSet->reset();
    stateSet->device = &device;
    scene->render(view, stateSet, passMask);
}
