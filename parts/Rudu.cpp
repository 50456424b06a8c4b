/*
 * Builds a river scene as a node tree and plays particle bursts in it. A local builder makes one
 * branch per program, solid ones first and blended ones after, and while making the solid branch
 * it queues the burst events in the schedule owned by bursts. For that reason bursts has to exist
 * before the builder does. Each frame, update moves the tree and the separate capture camera,
 * render advances the bursts before the deferred frame, and afterLighting adds the clouds to the
 * lit picture.
 */
#include "parts/Rudu.h"

#include "anim/Controllers.h"
#include "content/show/Rudu.h"
#include "effects/Random.h"
#include "parts/PathTube.h"
#include "parts/RuduEffects.h"
#include "parts/SceneBuild.h"
#include "render/Uniform.h"
#include "scene/Group.h"
#include "scene/Model.h"

namespace {

using namespace rudu;

const char* const waterProgram = "water_plane";
const char* const sprayProgram = "smoke_particle";

constexpr float burstLead = 0.1f;     // a piece bursts this long before it vanishes
constexpr float poleBurstDelay = 0.01f; // the pole bursts this long after its last key
// The four cables of a span, from the wire's hanging point: two on the upper cross-arm,
// two on the lower one.
constexpr float armGap = lowerArmHeight - upperArmHeight;
const Vec3 cableOffsets[] = {{-upperInsulatorX, 0, 0}, {upperInsulatorX, 0, 0}, {-lowerInsulatorX, armGap, 0}, {lowerInsulatorX, armGap, 0}};
// The painted plates float this far off the axis of their items' paths.
constexpr float plateShift = 1.2f;
const Vec3 waterLift{0, 0.05f, 0};

// The first and last key times of a channel.
struct KeySpan {
    float first = 0;
    float last = 0;
};

// Makes the branches of the tree, one public method for each. It keeps references to the build and
// to the event list, so both must outlive it. Only solids() adds events, and calling it twice
// would queue each burst twice.
class RuduBuilder {
public:
    RuduBuilder(SceneBuild& build, std::vector<CloudEvent>& events)
        : build(build), events(events), mesh(build.mesh(meshFile))
    {
    }

    // The river bed, the iron, the bursting pieces, the poles with their wires and the
    // tubes, drawn solid with bumps.
    Ref<Node> solids()
    {
        const Ref<Program> dot3 = build.program("deferred_geometry_dot3");
        // The captures walk down to the pieces and the poles through this branch.
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(dot3, Ref<Program>()), everyPass);
        Ref<Node> model = inPasses<Model>(new Model(mesh), everyPass);
        appendChild(top, model);

        Ref<Node> bed = build.samplerNode(dot3, {{"diffuse", "riverbottom.jpg"}, {"specular", "riverbottom.jpg"},
                                                 {"bumpmap", "riverbottom-dot3.jpg"}});
        appendChild(model, bed);
        appendChild(bed, bin(riverBedBin));

        Ref<Node> iron = build.samplerNode(dot3, material("iron02"));
        appendChild(model, iron);
        appendChild(iron, bin(sluiceBin));
        appendChild(iron, bin(bridgeBin));

        // The sampler nodes above the bursting pieces and the poles are opened to every pass, as
        // the nodes over them are. A new branch that holds a burst source needs the same, or the
        // captures would not get down to it.
        Ref<Node> fiddles = inPasses(build.samplerNode(dot3, {{"diffuse", "fele_sadel.png"}, {"specular", "fele_sadel.png"},
                                                             {"bumpmap", "fele_sadel-dot3.png"}}),
                                     everyPass);
        appendChild(model, fiddles);
        for (int item : fiddleItems)
            appendChild(fiddles, burstingPiece(item));

        Ref<Node> poleSamplers = inPasses(
            build.samplerNode(dot3, {{"diffuse", "blue.png"}, {"specular", "white.png"}, {"bumpmap", "riverbottom-dot3.jpg"}}),
            everyPass);
        appendChild(model, poleSamplers);
        // The pole nodes are kept because each wire hangs between two of them, so all the poles
        // must be made before the first wire.
        std::vector<Ref<Node>> poles;
        for (int item : poleItems) {
            poles.push_back(pole(item));
            appendChild(poleSamplers, poles.back());
        }
        // Span k joins poles k and k + 1, so twelve poles give spans 0 to 10, and the one equal to
        // spanWithoutWire is left bare.
        for (int k = 0; k + 1 < poleItems.count(); ++k)
            if (k != spanWithoutWire)
                appendChild(poleSamplers, wire(k, poles[size_t(k)], poles[size_t(k + 1)]));
        for (int item : tubeItems)
            appendChild(poleSamplers, tube(item));
        return top;
    }

    // The iron stream, from ironStartBeat.
    Ref<Node> ironStream()
    {
        // The data folder ships the tumbling-tetrahedra program under the name "rirazo".
        const Ref<Program> program = build.program("rirazo");
        Ref<Node> top(new ProgramNode(program, Ref<Program>()));
        // The same window is set on the program node and on the particle node below it, so a
        // change of the beats has to reach both.
        top->addController(Ref<Controller>(new StartStopController(ironStartBeat, ironEndBeat)));
        Ref<Node> stream(new FossParticleSystem(build.samplers(program, material("iron02"))));
        stream->addController(Ref<Controller>(new StartStopController(ironStartBeat, ironEndBeat)));
        appendChild(top, stream);
        return top;
    }

    // The painted decoration under the water and the sixteen plates floating on it,
    // blended over the G-buffer. Blended surfaces keep the specular strength below them
    // (the alpha they would write it into is masked), so they bind no specular texture.
    Ref<Node> plates()
    {
        const Ref<Program> dual = build.program("deferred_geometry_dot3_dual_blend");
        Ref<Node> top(new ProgramNode(dual, Ref<Program>()));
        Ref<Node> model = blendedModel(top);
        Ref<Node> painted = build.samplerNode(
            dual, {{"diffuse", "fele_sadel.png"}, {"bumpmap", "fele_sadel-dot3.png"}});
        appendChild(model, painted);
        // This is the same bin, at the same lift, that water() draws later with its own program.
        // The two can share one depth only because blendedState writes none.
        appendChild(painted, bin(waterBin));

        Ref<Node> rosemaling =
            build.samplerNode(dual, {{"diffuse", "rosemaling_river.png"}, {"bumpmap", "rosemaling_river-dot3.png"}});
        appendChild(model, rosemaling);
        for (int item : leftPlateItems)
            appendChild(rosemaling, plate(item, -plateShift));
        // The right-hand plates are added from last to first. Nothing under blendedState writes
        // depth, so overlapping plates do not hide one another, and the order they are drawn in
        // decides how they blend.
        for (int item = rightPlateItems.last; item >= rightPlateItems.first; --item)
            appendChild(rosemaling, plate(item, plateShift));
        return top;
    }

    // The water surface with its flow and foam, blended over everything solid.
    Ref<Node> water()
    {
        const Ref<Program> program = build.program(waterProgram);
        Ref<Node> top(new ProgramNode(program, Ref<Program>()));
        Ref<Node> model = blendedModel(top);
        Ref<Node> samplers = build.samplerNode(program, {{"diffuse", "fele_sadel.png"}, {"bumpmap", "water-dot3.jpg"},
                                                         {"flow", "flow.png"}, {"foam", "foam.jpg"}});
        appendChild(model, samplers);
        appendChild(samplers, bin(waterBin));
        return top;
    }

    // The spray and the haze over the fall, blended into the G-buffer.
    Ref<Node> spray()
    {
        const Ref<Program> program = build.program(sprayProgram);
        Ref<Node> top(new ProgramNode(program, Ref<Program>()));
        Ref<Node> blend = blendedState(top);
        Ref<Node> samplers = build.samplerNode(program, {{"diffuse", "water_particle.png"},
                                                         {"bumpmap", "water_particle-dot3.png"},
                                                         {"noise", "perlin_noise_seamless.jpg"}});
        appendChild(blend, samplers);
        appendChild(samplers, Ref<Node>(new WaterParticleSystem(program)));
        return top;
    }

private:
    Ref<Node> bin(int index) { return Ref<Node>(new SubModel(build.bin(mesh, index))); }

    KeySpan keys(int itemIndex, int channel)
    {
        const Ref<Envelope>& envelope = build.item(itemIndex).channels[size_t(channel)];
        // A missing or empty channel is recorded as a failure, and the span from 0 to 0 only lets
        // the building go on. The caller need not check, since the recorded failure makes
        // buildScene fail in the end.
        if (!envelope || envelope->keyCount() == 0) {
            build.fail("item %d of %s has no keys on channel %d", itemIndex, sceneFile, channel);
            return {};
        }
        return {envelope->firstKey()->time, envelope->lastKey()->time};
    }

    void addEvent(const Ref<Node>& source, std::array<float, 2> drift, float time)
    {
        CloudEvent event;
        event.source = source;
        event.vector[0] = drift[0];
        event.vector[1] = drift[1];
        event.time = time;
        event.number = eventCounter;
        events.push_back(event);
        // Numbers run from 0 to 31 and then start again at 0, so they are unique only within 32
        // successive events.
        eventCounter = (eventCounter + 1) & 31;
    }

    // A piece on its own bin, moved by its item, there from its first key to its last,
    // bursting just before it goes.
    Ref<Node> burstingPiece(int itemIndex)
    {
        const SceneItem& item = build.item(itemIndex);
        // Items and bins are matched by their place in the two ranges: the third item gets the
        // third bin. Both ranges must therefore keep the same order and length.
        Ref<Node> node = bin(fiddleBins.first + (itemIndex - fiddleItems.first));
        node->transform.flags = Placement::TurnedScaledAboutPivot;
        node->transform.pivot = item.pivot;
        node->addController(Ref<Controller>(new PositionRotationScaleController(item.channels)));
        const KeySpan shown = keys(itemIndex, Channel::PositionX);
        node->addController(Ref<Controller>(new StartStopController(shown.first, shown.last)));
        // With a last key at beat 40 the burst falls at 39.9, while the window set above is still
        // open and the piece still shows. The zero drift adds no push of its own.
        addEvent(node, {0, 0}, shown.last - burstLead);
        return node;
    }

    Ref<Node> pole(int itemIndex)
    {
        const SceneItem& item = build.item(itemIndex);
        Ref<Node> node = bin(poleBin);
        node->transform.flags = TransformFlag::Translation;
        // The position is set here, not left to the controller, because the burst below takes its
        // drift from the x of this transform. Moving the addEvent call above this line would give
        // the drift of a pole at the default position.
        node->transform.position = positionAt0(item);
        node->addController(Ref<Controller>(new PositionController(item.channels)));
        if (itemIndex == burstingPoleItem)
            addEvent(node, ruduPoleBurstDrift(node->transform.position.x),
                     keys(itemIndex, Channel::PositionX).last + poleBurstDelay);
        return node;
    }

    // Wire k, from pole k to pole k + 1, drawn as four cables.
    Ref<Node> wire(int k, const Ref<Node>& from, const Ref<Node>& to)
    {
        // One wire is made for each span, and the four cables below all use its bin, each moved
        // only by its offset. The wire must exist before them, as they ask it for that bin.
        Ref<ElectricWire> node(new ElectricWire(from, to));
        const float start = keys(poleItems.first + k, Channel::PositionY).first;
        // The wire appears with the first y key of its near pole but stops by a later item. For
        // the last spans that item lies beyond the poles, yet it still needs keys on its y
        // channel, or the build fails.
        const float stop =
            ruduWireStopBeat(k, keys(poleItems.first + k + wireStopItemOffset, Channel::PositionY).last);
        node->addController(Ref<Controller>(new StartStopController(start, stop)));
        for (const Vec3& offset : cableOffsets) {
            Ref<Node> cable(new SubModel(node->bin()));
            cable->transform.flags = TransformFlag::Translation;
            cable->transform.position = offset;
            appendChild(node, cable);
        }
        return node;
    }

    Ref<Node> tube(int itemIndex)
    {
        // The light tubes are tested first, so an item in both ranges would get 0.02. Tubes in
        // neither range get 0.04.
        const float thickness = lightTubeItems.contains(itemIndex) ? 0.02f
                                : thickTubeItems.contains(itemIndex) ? 0.1f
                                                                      : 0.04f;
        return Ref<Node>(new PathTube(build.item(itemIndex).channels, thickness));
    }

    // A plate beside its item's path, spinning and scaling in its window.
    Ref<Node> plate(int itemIndex, float shift)
    {
        const SceneItem& item = build.item(itemIndex);
        Ref<Node> node = bin(plateBin);
        const Vec3 at = positionAt0(item);
        node->transform.flags = Placement::TurnedScaledAboutPivot;
        node->transform.pivot = item.pivot;
        // Only x and z of the path's place at time 0 are used; y is 0 within the lifted model. An
        // item at x = 3 puts its plate at 1.8 on the left side or 4.2 on the right.
        node->transform.position = {at.x + shift, 0, at.z};
        node->addController(Ref<Controller>(new RosemalingController(item.channels)));
        return node;
    }

    // Depth-tested without depth writes, two-sided, blended on the colour targets.
    static Ref<Node> blendedState(const Ref<Node>& parent)
    {
        DepthStencilState tested;
        tested.depthTest = true;
        // Solids still hide blended surfaces through the depth test. Writing depth as well would
        // make the second of two surfaces at equal depth fail the Less test, and the water would
        // be lost over the painted layer.
        tested.depthWrite = false;
        tested.depthFunc = CompareFunc::Less;
        RasterizerState twoSided;
        twoSided.cull = false;
        Ref<Node> depth(new DepthStencilRasterizerStateNode(tested, twoSided));
        appendChild(parent, depth);
        Ref<Node> blend(new GBufferBlendState(BlendState::preset(BlendPreset::AlphaOver)));
        appendChild(depth, blend);
        // The innermost node is returned because only what hangs below it gets both states.
        // Attaching content to the parent instead would draw it without them.
        return blend;
    }

    // The mesh, lifted just over the bed, under blendedState.
    Ref<Node> blendedModel(const Ref<Node>& parent)
    {
        Ref<Node> model(new Model(mesh));
        model->transform.flags = TransformFlag::Translation;
        model->transform.position = waterLift;
        appendChild(blendedState(parent), model);
        return model;
    }

    SceneBuild& build;
    std::vector<CloudEvent>& events;
    const Ref<Mesh> mesh;
    int32_t eventCounter = 0;
};

} // namespace

float ruduWireStopBeat(int k, float lastKeyOfStopItem)
{
    // The delays repeat every six wires, so wire 7 uses entry 1, as wire 1 does.
    return wireStopDelays[k % 6] + lastKeyOfStopItem;
}

std::array<float, 2> ruduPoleBurstDrift(float poleX)
{
    // The state starts afresh on each call, so the same x always gives the same drift. The first
    // draw goes to x and the second to the other component; swapping them would change the burst.
    uint32_t state = 0xDEADBEEF;
    const float r1 = randomSigned(state);
    const float r2 = randomSigned(state);
    return {poleX + r1, r2 - 7.5f};
}

namespace {

DeferredLook ruduLook()
{
    DeferredLook look;
    look.ssao = look.glow = true;
    return look;
}

} // namespace

Rudu::Rudu() : DeferredScene(ruduLook()) {}

Ref<Scene> Rudu::buildScene()
{
    SceneBuild build("Rudu");
    if (!build.loadScene(sceneFile, itemCount))
        return Ref<Scene>();

    Ref<Group> root(new Group);
    // The root must let every pass through as well, or the captures would stop here before they
    // reached the solid branch.
    root->passMask = everyPass;
    const Ref<Camera> eye = build.camera(cameraItem);
    // The camera is a sibling of the root, not a child, and the lights are chained on from it
    // further down.
    root->setNextSibling(eye);
    captureCamera = build.camera(captureCameraItem);

    CloudCapture capture;
    capture.program = build.program("object_to_fbo_2");
    capture.samplers = build.samplers(capture.program, {{"diffuse", "rosemaling_river.png"}});
    capture.camera = captureCamera;
    CloudRules rules;
    rules.slotCount = 6;
    rules.burstLength = 16;
    bursts = new CloudBursts(rules, capture, build.program("pcloud_update_2"));
    // The failure test comes first so that init does not run when a program, sampler or camera
    // could not be had. Leaving here also keeps the builder from being made on a failed build.
    if (build.failed() || !bursts->init())
        return Ref<Scene>();

    Ref<Node> chainEnd = eye;
    chainAfter(chainEnd, Ref<Node>(new AmbientLight({1, 1, 1}, 0.15f)));
    for (int item : lightItems)
        chainAfter(chainEnd, build.pointLight(item));
    for (int item : lightTubeItems) {
        // A light riding at the head of the tube along the same path, fading in and out.
        const ChannelArray& path = build.item(item).channels;
        const Ref<Envelope>& x = path[Channel::PositionX];
        // The light fades over the time from first to last key, so that window must have a
        // positive length. Written as a negated comparison, the test also turns away times that
        // are not numbers. The first bad tube ends the loop, which leaves one message instead of
        // one for each.
        if (!x || x->keyCount() < 2 || !(x->lastKey()->time > x->firstKey()->time)) {
            build.fail("tube item %d of %s has no path for its light", item, sceneFile);
            break;
        }
        Ref<Node> light(new PointLight({1, 0.9f, 0.7f}, 1, 3));
        light->transform.flags = TransformFlag::Translation;
        light->addController(Ref<Controller>(new PositionController(path)));
        light->addController(
            Ref<Controller>(new LightIntensityController(x->firstKey()->time, x->lastKey()->time)));
        chainAfter(chainEnd, light);
    }

    // The builder writes straight into the schedule of the bursts, so the events are in place once
    // solids() returns.
    RuduBuilder builder(build, bursts->schedule.events);
    appendChild(root, builder.solids());
    appendChild(root, builder.ironStream());
    cloudDrawProgram = build.program("pcloud_draw_2");
    cloudSamplers = build.samplers(cloudDrawProgram, {{"particle", "bubble2.jpg"}, {"normal_depth", "normal_depth"}});
    // The blended branches follow the solid ones because they test against the solid depth and mix
    // with colours already there. The plates go before the water, which has to blend over them.
    appendChild(root, builder.plates());
    appendChild(root, builder.water());
    appendChild(root, builder.spray());
    // Both programs get the beat divided by 32 as their time, so beat 64 gives 2.
    for (const char* name : {waterProgram, sprayProgram})
        frameUniforms.on(build.program(name), [](const Program& p, float beat) { setUniform(p, "time", {beat * 0.03125f}); });
    // The size is read once, here, and render passes it to the bursts on every frame.
    if (const Ref<Framebuffer> target = build.framebuffer("GBuffer")) {
        targetWidth = target->width;
        targetHeight = target->height;
    }
    return build.finish(root);
}

void Rudu::update(float beat)
{
    DeferredScene::update(beat);
    // This camera is not in the tree, so the update above does not reach it. Without this call the
    // captures would keep the framing it was built with.
    captureCamera->update(beat);
}

void Rudu::render(RenderContext& context, float beat)
{
    // The bursts go first because afterLighting draws clouds that this call has captured and
    // stepped to the current beat. It needs the scene and the bursts, so buildScene must have
    // succeeded.
    bursts->render(context, beat, *scene, stateSet, targetWidth, targetHeight);
    DeferredScene::render(context, beat);
}

void Rudu::afterLighting(RenderContext& context, const Matrix4& view, float beat)
{
    bursts->drawAfterLighting(context, *this, view, beat, cloudDrawProgram, cloudSamplers);
}
