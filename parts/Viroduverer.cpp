/*
 * Builds the scene's graph once and then, for each frame, steps particles and draws clouds and
 * overlays around the deferred frame. buildScene hands the geometry to a local builder whose
 * methods return branches to hang under the root. The harvester body is the shared thread: the
 * grass, the emitters and the cloud events all take that node, so the harvester has to be built
 * ahead of them. Afterwards update moves the graph before the particles, render draws the clouds
 * before the deferred frame, and afterLighting and afterCompose lay clouds and particles over the
 * picture.
 */
#include "parts/Viroduverer.h"

#include "anim/Controllers.h"
#include "content/show/Viroduverer.h"
#include "parts/ForwardParticles.h"
#include "parts/SceneBuild.h"
#include "render/Uniform.h"
#include "scene/Group.h"
#include "scene/Model.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

using namespace viroduverer;

// The particles over the picture step, and show, only after these beats.
constexpr float debrisBeat = 267.5f;
// Must not come before debrisBeat: afterCompose leaves early on debrisBeat alone, so smoke that
// started sooner would be stepped but not drawn.
constexpr float smokeBeat = 270.5f;

constexpr int32_t shadowPass = passBits::shadowLight(0); // the sun's

// The position is relative to the node the light is appended to, so a light on a moving part
// travels with it. Translation is the one flag set, as a point light has no direction to turn.
Ref<Node> light(const Vec3& colour, float intensity, float range, const Vec3& at)
{
    Ref<PointLight> lamp(new PointLight(colour, intensity, range));
    lamp->transform.flags = TransformFlag::Translation;
    lamp->transform.position = at;
    return lamp;
}

// Makes the branches of the graph out of one SceneBuild, which it borrows by reference and must
// not outlive. Call harvesterParts before grass, since grass passes body on to its patches. Where
// a node is marked with shadowPass or everyPass, the nodes above it in its branch carry that pass
// too; keep this when adding a level.
class ViroduvererBuilder {
public:
    explicit ViroduvererBuilder(SceneBuild& build)
        : build(build), land(build.mesh(landMeshFile)), harvester(build.mesh(harvesterMeshFile)),
          stone(build.mesh(stoneMeshFile))
    {
    }

    // The sand, the road, the lamps, the signs, the snakes and the exhaust pipes, then the
    // memorial stones.
    Ref<Node> landscape(const Ref<Program>& dot3, const Ref<Program>& depth)
    {
        // The second program is for the shadow pass. This is the one branch that has it; the
        // others give their program node an empty Ref there.
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(dot3, depth), everyPass);
        Ref<Node> model = inPasses<Model>(new Model(land), everyPass);
        appendChild(top, model);

        Ref<Node> sand = build.samplerNode(dot3, material("sand"));
        appendChild(model, sand);
        // One terrain bin serves twice: shifted for the near ground and, with pi as its first
        // angle, turned half round for the far ground.
        Ref<Node> near(new SubModel(build.bin(land, terrainBin)));
        near->transform.flags = TransformFlag::Translation;
        near->transform.position = {nearTerrainOffset[0], nearTerrainOffset[1], nearTerrainOffset[2]};
        appendChild(sand, near);
        Ref<Node> far(new SubModel(build.bin(land, terrainBin)));
        far->transform.flags = Placement::Turned;
        far->transform.position = {farTerrainPosition[0], farTerrainPosition[1], farTerrainPosition[2]};
        far->transform.rotation = {pi, 0, 0};
        appendChild(sand, far);

        Ref<Node> road = build.samplerNode(dot3, {{"diffuse", "road01.jpg"}, {"specular", "road01.jpg"}, {"bumpmap", "road-dot3.jpg"}});
        appendChild(model, road);
        // The pieces are gathered by item number and linked only after the loop, because an item's
        // parent may come later in the list than the item itself.
        std::map<int, Ref<Node>> pieces;
        for (int item : roadItems) {
            Ref<Node> piece = build.placedPiece(land, item);
            // A piece whose position has no animation keeps the place that placedPiece gave it and
            // needs no controller.
            if (build.item(item).animated[ChannelGroup::Position])
                piece->addController(Ref<Controller>(new PositionController(build.item(item).channels)));
            pieces[item] = piece;
        }
        build.linkByParents(road, pieces, roadItems, "road");

        Ref<Node> lamps = inPasses(build.samplerNode(dot3, {{"diffuse", "road02.jpg"}, {"specular", "road02.jpg"}, {"bumpmap", "road-dot3.jpg"}}), shadowPass);
        appendChild(model, lamps);
        for (int item : lampItems) {
            Ref<Node> lamp = inPasses(build.placedPiece(land, item), shadowPass);
            appendChild(lamp, light({1, 0.8f, 0.6f}, 1.5f, 12, {0.8f, 5.5f, 0}));
            appendChild(lamps, lamp);
        }

        // The registered bump map of the signs is "simple_dot3.jpg".
        Ref<Node> signs = build.samplerNode(dot3, {{"diffuse", "stort_veiskilt.jpg"}, {"specular", "white.png"}, {"bumpmap", "simple_dot3.jpg"}});
        appendChild(model, signs);
        for (int item : signItems) {
            Ref<Node> sign = build.placedPiece(land, item);
            appendChild(sign, light({1, 0.93f, 0.8f}, 1.2f, 4.5f, {0, 3.95f, 1.4f}));
            appendChild(signs, sign);
        }

        Ref<Node> tubes = inPasses(build.samplerNode(dot3, {{"diffuse", "white.png"}, {"specular", "sand-spec.jpg"}, {"bumpmap", "sand-dot3.jpg"}}), everyPass);
        appendChild(model, tubes);
        for (int item : snakeItems) {
            // A snake takes its first and last beat from its z keys, so an item without them
            // cannot be timed. It is reported and skipped, and the loop goes on so that further
            // bad items are named in the same run.
            const Ref<Envelope>& z = build.item(item).channels[Channel::PositionZ];
            if (!z || z->keyCount() == 0) {
                build.fail("snake item %d has no z keys", item);
                continue;
            }
            appendChild(tubes, Ref<Node>(new HarvesterSnake(build.item(item).channels)));
        }
        // The pipes hang beside the snakes to share their textures and their passes.
        appendChild(tubes, exhaustPipes());

        // Under top, not under model: the stones come from another mesh and bring their own Model
        // node, sharing just the programs with the land.
        appendChild(top, stones(dot3));
        return top;
    }

    // The harvester's parts as a tree by their parents, the body first.
    Ref<Node> harvesterParts(const Ref<Program>& program)
    {
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(program, Ref<Program>()), everyPass);
        Ref<Node> model = inPasses<Model>(new Model(harvester), everyPass);
        appendChild(top, model);
        Ref<Node> samplers = inPasses(build.samplerNode(program, {{"diffuse", "iron04.jpg"},
                                                                  {"specular", "white.png"},
                                                                  {"bumpmap", "iron04-dot3.jpg"},
                                                                  {"noise", "perlin_noise_seamless.jpg"},
                                                                  {"lines", "displace_lines.jpg"}}),
                                      everyPass);
        appendChild(model, samplers);
        std::map<int, Ref<Node>> parts;
        for (int item : harvesterItems) {
            Ref<Node> part = inPasses<SubModel>(new SubModel(build.layerBin(harvester, item)), everyPass);
            // The pivot is fixed and set once here. Position and rotation are left to the
            // controller, which reads them from the item's channels.
            part->transform.flags = Placement::TurnedAboutPivot;
            part->transform.pivot = build.item(item).pivot;
            part->addController(Ref<Controller>(new PositionRotationController(build.item(item).channels)));
            parts[item] = part;
        }
        // The body has to head the tree, because the rest of the scene uses it as the place of the
        // whole machine. The failure is recorded and the building goes on, so later problems are
        // still found.
        if (build.item(harvesterBodyItem).parent >= 0)
            build.fail("the harvester body, item %d, has a parent", harvesterBodyItem);
        build.linkByParents(samplers, parts, harvesterItems, "harvester");
        // harvesterBodyItem must be among harvesterItems: on a missing key operator[] would insert
        // an empty Ref and return it.
        body = parts[harvesterBodyItem];
        return top;
    }

    // The carvings with their cut-out edges.
    Ref<Node> carvings(const Ref<Program>& program)
    {
        Ref<Node> samplers;
        Ref<Node> top = onLand(program, {{"diffuse", "gudbrandsdal.png"}, {"specular", "gudbrandsdal-spec.png"}, {"bumpmap", "gudbrandsdal-dot3.png"}},
                               samplers);
        for (int item : carvingItems)
            appendChild(samplers, build.placedPiece(land, item));
        return top;
    }

    // The fiddle players, sinking from beat 293.
    Ref<Node> fiddlers(const Ref<Program>& program)
    {
        Ref<Node> samplers;
        Ref<Node> top = onLand(program, {{"diffuse", "felemann.png"}, {"specular", "white.png"}, {"bumpmap", "simple_dot3.jpg"}}, samplers);
        for (int item : fiddlerItems) {
            Ref<Node> fiddler(new SubModel(build.layerBin(land, item)));
            const Vec3 at = positionAt0(build.item(item));
            fiddler->transform.flags = TransformFlag::Translation;
            fiddler->transform.position = at;
            // The controller rewrites position.y from this starting height and leaves x and z as
            // set above. Two beats after the sinking starts, at beat 295, the player stands at
            // at.y - 4.
            fiddler->addController(Ref<Controller>(new FiddleManController(at.y)));
            appendChild(samplers, fiddler);
        }
        return top;
    }

    // The grass patches, bowing away from the harvester body.
    Ref<Node> grass(const Ref<Program>& program)
    {
        Ref<Node> top = inPasses<ProgramNode>(new ProgramNode(program, Ref<Program>()), shadowPass);
        // Culling is off for the branch because a flat strand has to show from behind as well.
        Ref<Node> raster = inPasses<RasterizerStateNode>(new RasterizerStateNode(twoSided()), shadowPass);
        appendChild(top, raster);
        Ref<Node> model = inPasses<Model>(new Model(land), shadowPass);
        appendChild(raster, model);
        Ref<Node> samplers = inPasses(build.samplerNode(program, {{"grass", "grass_strands.png"}, {"oat", "oat_texture.png"}, {"specular", "white.png"}}), shadowPass);
        appendChild(model, samplers);
        for (int item : grassItems) {
            const Vec3 at = positionAt0(build.item(item));
            // The position is given twice: to the constructor, whose draw passes it to the program
            // as a uniform, and to the transform, which places the patch.
            Ref<Node> patch = inPasses<GrassSubModel>(new GrassSubModel(build.layerBin(land, item), body, program, at), shadowPass);
            patch->transform.flags = TransformFlag::Translation;
            patch->transform.position = at;
            appendChild(samplers, patch);
        }
        return top;
    }

    // The leaf stream as lit cards.
    Ref<Node> leaves(const Ref<Program>& program, const Ref<Node>& system)
    {
        Ref<Node> top(new ProgramNode(program, Ref<Program>()));
        Ref<Node> raster(new RasterizerStateNode(twoSided()));
        appendChild(top, raster);
        Ref<Node> samplers = build.samplerNode(program, material("leaf", Relief::Bump, "leaf.png"));
        appendChild(raster, samplers);
        // There is no Model node above the system, since it draws from vertex buffers of its own.
        appendChild(samplers, system);
        return top;
    }

    Ref<Node> body; // the harvester body, once harvesterParts has run

private:
    static RasterizerState twoSided()
    {
        RasterizerState state;
        state.cull = false;
        return state;
    }

    // A program node over the land mesh and these textures; `samplers` takes the nodes.
    Ref<Node> onLand(const Ref<Program>& program, SamplerTextures textures, Ref<Node>& samplers)
    {
        // Two nodes come back: the top to hang in the graph as the result, and the sampler node
        // through the reference, because the pieces have to sit below the textures.
        Ref<Node> top(new ProgramNode(program, Ref<Program>()));
        Ref<Node> model(new Model(land));
        appendChild(top, model);
        samplers = build.samplerNode(program, textures);
        appendChild(model, samplers);
        return top;
    }

    // The two exhaust pipes in the frame of the cab item, from exhaustBeat.
    Ref<Node> exhaustPipes()
    {
        // The pipes are switched at two levels: the group by its StartStopController, and each
        // worm by its own enabled flag, which postUpdate clears for the stretch in which the pipes
        // are hidden. Starting position and turn are the cab's at time 0, and the controller then
        // follows the cab's channels.
        const SceneItem& cab = build.item(pipeItem);
        Ref<Node> group = inPasses<Group>(new Group, everyPass);
        group->transform.flags = Placement::TurnedAboutPivot;
        group->transform.position = positionAt0(cab);
        group->transform.rotation = turnAt0(cab);
        group->transform.pivot = cab.pivot;
        group->addController(Ref<Controller>(new PositionRotationController(cab.channels)));
        group->addController(Ref<Controller>(new StartStopController(exhaustBeat, 400)));
        for (float side : {1.0f, -1.0f})
            appendChild(group, Ref<Node>(new HarvesterPipeWorm(side)));
        return group;
    }

    // Four memorial stones with two small lights each: one riding along with the cab
    // from beat 288.5, three standing by the road.
    Ref<Node> stones(const Ref<Program>& dot3)
    {
        Ref<Node> model = inPasses<Model>(new Model(stone), shadowPass);
        Ref<Node> samplers = inPasses(build.samplerNode(dot3, {{"diffuse", "white.png"}, {"specular", "iron02-spec.jpg"}, {"bumpmap", "iron02-dot3.jpg"}}), shadowPass);
        appendChild(model, samplers);
        const Vec3 blue{0.6f, 0.8f, 1};

        const SceneItem& offset = build.item(stoneOffsetItem);
        Ref<Node> riding = stoneNode();
        // The angles are read straight from the channels and the second and third are negated by
        // hand: (0.1, 0.2, 0.3) becomes {0.1, -0.2, -0.3}. The standing stones get theirs from
        // turnAt0.
        const Vec3 turn = ChannelTriple(offset.channels, Channel::Heading).at(0);
        riding->transform.rotation = {turn.x, -turn.y, -turn.z};
        riding->transform.scale = ChannelTriple(offset.channels, Channel::ScaleX).at(0);
        // The cab's channels drive the position, with this item's own position at time 0 as the
        // offset. That is why no starting position is set on this node, unlike on the standing
        // stones.
        riding->addController(Ref<Controller>(new PositionOffsetController(build.item(pipeItem).channels, positionAt0(offset))));
        riding->addController(Ref<Controller>(new StartStopController(288.5f, 401)));
        for (float x : {-0.2f, 0.2f})
            appendChild(riding, light(blue, 2, 0.5f, {x, 0.04f, -0.2f}));
        appendChild(samplers, riding);

        for (int item : stoneItems) {
            const SceneItem& standing = build.item(item);
            Ref<Node> node = stoneNode();
            node->transform.position = positionAt0(standing);
            node->transform.rotation = turnAt0(standing);
            node->transform.scale = ChannelTriple(standing.channels, Channel::ScaleX).at(0);
            node->addController(Ref<Controller>(new PositionRotationController(standing.channels)));
            for (float x : {-0.4f, 0.4f})
                appendChild(node, light(blue, 2, 3, {x, 0.08f, -0.4f}));
            appendChild(samplers, node);
        }
        return model;
    }

    Ref<Node> stoneNode()
    {
        // The flags announce a turn and a scale, but the values are left to the caller, who must
        // fill them in along with the position or a controller for it.
        Ref<Node> node = inPasses<SubModel>(new SubModel(build.bin(stone, stoneBin)), shadowPass);
        node->transform.flags = Placement::TurnedScaled;
        return node;
    }

    SceneBuild& build;
    const Ref<Mesh> land, harvester, stone;
};

} // namespace

namespace {

// A free function because its result goes to the base constructor, at which point no member of
// Viroduverer exists yet.
DeferredLook viroduvererLook()
{
    DeferredLook look;
    look.particles = look.ssao = look.dof = look.streaks = true;
    look.bleedRadius = 32;
    look.depthOfField = {1, 6.5f, 15, 8.5f};
    return look;
}

} // namespace

Viroduverer::Viroduverer() : DeferredScene(viroduvererLook())
{
    using namespace SpanShape;
    // Three swells, one around each cloud event: the events at 278.5, 313.25 and 365.5 fall on the
    // rising ramps, where alpha is 0.25, 0.625 and 0.5. The first two swells fall back to 0, while
    // the third has no falling keys. If an event is moved, move its keys with it.
    alphaEnvelope = keyedEnvelope({{278, 0, Linear}, {280, 1, Linear}, {282, 1, Linear}, {284, 0, Linear}, {312, 0, Linear},
                                   {314, 1, Linear}, {316, 1, Linear}, {318, 0, Linear}, {364, 0, Linear}, {367, 1, Linear}});
    // The count runs from 16 down to 1 over beats 289 to 290, stays there for two beats and is
    // back at 16 by 294.
    gridCountEnvelope = keyedEnvelope({{289, 16, Linear}, {290, 1, Linear}, {292, 1, Linear}, {294, 16, Linear}});
    // Stepped keys make the layer jump instead of fade: to 1 at beat 289 and back to 0 at 301.
    gridLayerEnvelope = keyedEnvelope({{288, 0, Stepped}, {289, 1, Stepped}, {301, 0, Stepped}});
}

// The count is rounded to a whole number before its inverse is taken, so the two agree. At beat
// 289.5 the envelope gives 8.5, n becomes 9 and the second value 1/9. The count's keys must stay
// at 0.5 or above, or n would be 0 and the division would have no finite result.
Vec3 Viroduverer::gridParams(float beat) const
{
    const float n = std::floor(gridCountEnvelope->evaluate(beat) + 0.5f);
    return {n, 1 / n, gridLayerEnvelope->evaluate(beat)};
}

float Viroduverer::fiddlerTime(float beat)
{
    return std::min(beat, fiddlerSinkBeat);
}

// At beat 300, when FiddleManController switches the players off, this has reached 0.15 + 7 / 7 =
// 1.15.
float Viroduverer::fiddlerMorph(float beat)
{
    return 0.15f + (beat >= fiddlerSinkBeat ? (beat - fiddlerSinkBeat) / 7 : 0.0f);
}

Ref<Scene> Viroduverer::buildScene()
{
    SceneBuild build("Viroduverer");
    // Leaves at once, since everything after this looks up items of the loaded scene.
    if (!build.loadScene(sceneFile, itemCount))
        return Ref<Scene>();
    // The size is kept for render, which passes it to the clouds with every frame.
    if (const Ref<Framebuffer> target = build.framebuffer("GBuffer")) {
        targetWidth = target->width;
        targetHeight = target->height;
    }

    const Ref<Program> capture = build.program("object_to_fbo_3");
    CloudRules rules;
    // One slot for each of the three events scheduled further down, which are numbered 0 to 2; a
    // fourth event would need a higher count.
    rules.slotCount = 3;
    rules.burstLength = 16;
    rules.bitOffset = 1; // past the sun's shadow bit
    CloudCapture how;
    how.program = capture;
    how.samplers = build.samplers(capture, {{"noise", "perlin_noise_seamless.jpg"}});
    how.lockSamplers = true;
    how.sourceMask = everyPass;
    // Captures a Ref of its own to the envelope instead of this, so the callback does not depend
    // on the scene object. The capture program gets the same alpha as the harvester program at the
    // same beat.
    how.setUniforms = [envelope = alphaEnvelope](const Program& program, float beat) {
        setUniform(program, "alpha", {envelope->evaluate(beat)});
    };
    clouds = new CloudBursts(rules, how, build.program("pcloud_update_3"));
    // failed is asked first, so init runs only if the programs and samplers requested so far were
    // found.
    if (build.failed() || !clouds->init())
        return Ref<Scene>();

    captureCamera = build.camera(captureCameraItem);
    clouds->capture.camera = captureCamera;

    Ref<Group> root(new Group);
    root->passMask = everyPass;
    const Ref<Camera> eye = build.camera(cameraItem, Lens{45, 1, 512});
    // The camera and the sun are siblings of the root, not children: the chain is root, eye, sun.
    // The visible branches are appended below the root.
    root->setNextSibling(eye);

    Ref<DirectionalLight> sun(new DirectionalLight({1, 1, 1}, 0.5f, 32));
    sun->transform.flags = Placement::Turned;
    // In radians: 50 and -30 degrees.
    sun->transform.rotation = {0.87266463f, -0.5235988f, 0};
    eye->setNextSibling(sun);
    // The path moves the sun only where it casts a shadow.
    if (build.castShadow(*this, sun))
        sun->addController(Ref<Controller>(new PositionController(build.item(lightPathItem).channels)));

    ViroduvererBuilder builder(build);
    harvesterProgram = build.program("harvester");
    fiddlerProgram = build.program("deferred_geometry_dot3_anim");
    appendChild(root, builder.landscape(build.program("deferred_geometry_dot3"), build.program("depth_geometry")));
    appendChild(root, builder.harvesterParts(harvesterProgram));
    // The builder is local, so the body is copied out for the rest of the scene. This has to
    // follow harvesterParts and precede the cloud events and the emitters, which would otherwise
    // receive an empty node.
    harvesterBody = builder.body;

    clouds->schedule.events = {{harvesterBody, {0.5f, 0.5f}, 278.5f, 0},
                               {harvesterBody, {0.5f, 1}, 313.25f, 1},
                               {harvesterBody, {2, 2}, 365.5f, 2}};
    // These three systems stay out of the graph: stepParticles steps them and afterCompose draws
    // them. The leaf system made after them is different, as it is hung into the graph below the
    // leaf program.
    smokeSystem = makeParticleSystem(std::make_unique<HarvesterSmokeEmitter>(harvesterBody), 256);
    debrisSystem = makeParticleSystem(std::make_unique<HarvesterDebrisEmitter>(harvesterBody), 1024);
    darkSmokeSystem = makeParticleSystem(std::make_unique<HarvesterDarkSmokeEmitter>(harvesterBody), 1024);
    leafSystem = new HarvesterLeafParticles;
    leafSystem->setEmitter(std::make_unique<HarvesterLeafEmitter>(harvesterBody));
    leafSystem->init(1024);

    appendChild(root, builder.carvings(build.program("deferred_geometry_dot3_alpha")));
    appendChild(root, builder.fiddlers(fiddlerProgram));
    appendChild(root, builder.grass(build.program("harvester_grass")));
    appendChild(root, builder.leaves(build.program("leaf_particles"), leafSystem));
    const Ref<ProgramNode> sky = build.sky("skog_cubemap.dds");
    sky->transform.flags = TransformFlag::Translation | TransformFlag::Scale;
    sky->transform.position = {0, 40, 160};
    sky->transform.scale = {8, 8, 8};
    appendChild(root, sky);

    forwardProgram = build.program("forward_particle");
    particleSamplers = build.samplers(
        forwardProgram, {{"normal_depth", "normal_depth"}, {"particle", "dust.png"}, {"lut", "smoke_gradient.png"}});
    cloudDrawProgram = build.program("pcloud_draw_3");
    cloudSamplers = build.samplers(cloudDrawProgram, {{"particle", "dust.png"}, {"normal_depth", "normal_depth"}});

    // The callback reads the envelopes through this, so it must not be run after the scene object
    // is gone. The offset is -10 at the scene's first beat and passes 0 ten beats later.
    frameUniforms.on(harvesterProgram, [this](const Program& p, float beat) {
        setUniform(p, "alpha", {alphaEnvelope->evaluate(beat)});
        setUniform(p, "offset", {beat - viroduvererRange.start - 10});
        const Vec3 grid = gridParams(beat);
        setUniform(p, "grid_params", {grid.x, grid.y, grid.z});
    });
    // The two values take over from each other: time stops at fiddlerSinkBeat, and from that beat
    // on the morph factor grows. Both functions are static, so nothing is captured.
    frameUniforms.on(fiddlerProgram, [](const Program& p, float beat) {
        setUniform(p, "time", {fiddlerTime(beat)});
        setUniform(p, "AnimationParams", {0.33333334f, 1, 3, 1});
        setUniform(p, "MorphFactor", {fiddlerMorph(beat)});
    });
    return build.finish(root);
}

void Viroduverer::render(RenderContext& context, float beat)
{
    // The clouds go first so that drawAfterLighting has this beat's state to show when the
    // deferred frame reaches it.
    clouds->render(context, beat, *scene, stateSet, targetWidth, targetHeight);
    DeferredScene::render(context, beat);
}

void Viroduverer::release()
{
    // The three envelopes are left alone on purpose of reuse: the constructor makes them, not
    // buildScene, and another buildScene reads them again.
    smokeSystem.reset();
    debrisSystem.reset();
    darkSmokeSystem.reset();
    leafSystem.reset();
    particleSamplers.reset();
    forwardProgram.reset();
    captureCamera.reset();
    clouds.reset();
    cloudDrawProgram.reset();
    cloudSamplers.reset();
    harvesterProgram.reset();
    fiddlerProgram.reset();
    harvesterBody.reset();
    DeferredScene::release();
}

void Viroduverer::update(float beat)
{
    // The graph moves first, because the emitters read the body's world position when they spawn.
    // Stepping the particles earlier would leave new ones at the place of the previous beat.
    DeferredScene::update(beat);
    stepParticles(beat);
    // The capture camera is not appended to the graph, so it needs an update of its own.
    captureCamera->update(beat);
}

void Viroduverer::stepParticles(float beat)
{
    // These comparisons have to match those in afterCompose, strictness included: at beat 270.5
    // exactly the smoke is neither stepped nor drawn.
    if (beat > smokeBeat) {
        smokeSystem->preUpdate(beat);
        darkSmokeSystem->preUpdate(beat);
    }
    if (beat > debrisBeat)
        debrisSystem->preUpdate(beat);
}

void Viroduverer::afterLighting(RenderContext& context, const Matrix4& view, float beat)
{
    clouds->drawAfterLighting(context, *this, view, beat, cloudDrawProgram, cloudSamplers);
}

void Viroduverer::afterCompose(RenderContext& context, const Matrix4& view, float beat)
{
    // A system's buffers hold nothing until its first step, which comes strictly after
    // its beat.
    if (beat <= debrisBeat)
        return;
    ForwardParticles pass(context, *this, view, beat, forwardProgram);
    // The order of the two draws counts: screen blending brightens and darkening keeps the lower
    // value, so swapping them would change the picture where smoke and debris overlap.
    if (beat > smokeBeat)
        pass.draw(ParticleBlend::Screen, particleSamplers, {smokeSystem.get(), darkSmokeSystem.get()});
    pass.draw(ParticleBlend::Darken, particleSamplers, {debrisSystem.get()});
}
