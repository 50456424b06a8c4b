/*
 * Builds the Davov scene and drives it by the beat. buildScene loads the font and scene file, has
 * DavovBuilder assemble the ruins, tubes, figures and floor, then adds lights, sky and particle
 * systems. Each frame, update steps the particle systems, render draws the credits into their own
 * target ahead of the deferred frame, and afterParticles blends in the tube streams and the rain.
 * rainBeat ties several parts together: the walls' controllers end at it, and the rain is stepped
 * and drawn from it on.
 */
#include "parts/Davov.h"

#include "anim/Controllers.h"
#include "content/show/Davov.h"
#include "parts/DavovEffects.h"
#include "parts/ForwardParticles.h"
#include "parts/SceneBuild.h"
#include "scene/Group.h"
#include "scene/Model.h"
#include "scene/Scalar.h"

#include <memory>

// The index sets the time, one line every creditSpacing beats. The blank eighth line makes a
// pause: "2010" starts 24 beats after the first line and "gaa heim" 32 after it. The loop in
// davovCreditLines repeats the count of 12.
const char* const davovCreditTexts[12] = {"Tindesol", "af 1923",         "presented",  "Lyngsprett",
                                          "At",       "Vinterleir",      "2010",       " ",
                                          "gaa heim", "med meg til dom", "tilgiv min", "broede"};

namespace {

using namespace davov;

const char* const fontFile = "data/fonts/Old_Script.ttf";
constexpr int32_t fontSize = 32;
constexpr float creditSpacing = 4; // beats between lines
const float creditColour[4] = {0.6f, 0.8f, 1, 1};

constexpr int32_t rainDrops = 8192;
// The stream along busiestTubeItem gets this size, the other tubes' streams the one below.
constexpr int32_t busiestStream = 4096;
constexpr int32_t stream = 1536;

constexpr float tubeThickness = 0.5f;
constexpr float spiralThickness = 0.125f;

// A series of floor quads: quad k starts flipping at base + k / 2, then the next one is a
// step along the series' rule, until the rule says the floor's edge is reached.
struct QuadSeries {
    float baseBeat;
    int32_t bin;
    float x, z; // the first quad
    // Called with the index of the quad just placed, so step(0) gives quad 1 its position.
    void (*step)(int32_t k, float& x, float& z);
    // Tested before a quad is placed, so the position that meets it stays empty.
    bool (*ended)(float x, float z);
    bool mirrored; // a twin at (-x, z) for each quad
};

// A diagonal staircase: even k moves x, odd k moves z. From (-20, 20) it goes to (-15, 20), (-15,
// 15) and so on to (20, -20) at k = 16; the next step makes x 25 and ends the series after 17
// quads.
void stepRightAndBack(int32_t k, float& x, float& z) { k % 2 ? z -= 5 : x += 5; }
bool pastRightOrBack(float x, float z) { return x >= 25 || z <= -25; }
// The same staircase the other way: from (20, -20) it places 17 quads, the last at (-20, 20).
void stepLeftAndForward(int32_t k, float& x, float& z) { k % 2 ? z += 5 : x -= 5; }
bool pastLeftOrForward(float x, float z) { return x <= -25 || z >= 25; }
// Of every eight steps, six go left, one goes forward and one goes back, so z only alternates
// between two rows. From (20, -25) the quads with k = 2 to 4 lie at z = -20, k = 5 to 9 at -25,
// and k = 10 and 11 at -20. Twelve quads are placed before x reaches -25, which is why pastLeft
// can ignore z.
void stepLeftWithKinks(int32_t k, float& x, float& z)
{
    if (k % 8 == 1)
        z += 5;
    else if (k % 8 == 4)
        z -= 5;
    else
        x -= 5;
}
bool pastLeft(float x, float) { return x <= -25; }

// The entries need not be in time order, because every quad gets its own start beat. A staircase
// of 17 quads spans 8 beats: the first series starts its quads from 404 to 412.
const QuadSeries quadSeries[] = {
    {404, squareQuadBin, -20, 20, stepRightAndBack, pastRightOrBack, true},
    {440, rimmedQuadBin, -20, 20, stepRightAndBack, pastRightOrBack, true},
    {480, rimmedQuadBin, -20, 20, stepRightAndBack, pastRightOrBack, true},
    {492, squareQuadBin, 20, -20, stepLeftAndForward, pastLeftOrForward, true},
    {472, rimmedQuadBin, 20, -25, stepLeftWithKinks, pastLeft, false},
};

// Every piece, figure, tube and floor quad casts the sun's shadow (but for the one figure
// that stays out); the nodes above them are in every pass so that the shadow map's walk
// reaches them.
class DavovBuilder {
public:
    // Only a reference to the build is kept, so the SceneBuild must outlive the builder. The mesh
    // is fetched once and shared by all the models and layers made here.
    explicit DavovBuilder(SceneBuild& build) : build(build), mesh(build.mesh(meshFile)) {}

    // The ruins, heads, banks, ground, walls and the tubes, lit with bumps and parallax.
    Ref<Node> ruins(const Ref<Program>& para, const Ref<Program>& depth)
    {
        Ref<Node> top = inPasses<Node>(new ProgramNode(para, depth), everyPass);
        Ref<Node> model = inPasses<Node>(new Model(mesh), everyPass);
        appendChild(top, model);
        // Every surface here has a height map for the parallax.
        const auto withHeight = [](const std::string& base, const std::string& diffuse = "") {
            return material(base, Relief::BumpAndHeight, diffuse);
        };
        appendChild(model, surface(para, withHeight("gargoyles-01"), gargoyleItems1, &DavovBuilder::echoed));
        appendChild(model, surface(para, withHeight("gargoyles-02"), gargoyleItems2, &DavovBuilder::echoed));
        appendChild(model, surface(para, withHeight("face_ruins", "face_ruins.png"), faceRuinItems1, &DavovBuilder::piece));
        appendChild(model, surface(para, withHeight("face_ruins_2", "face_ruins_2.png"), faceRuinItems2, &DavovBuilder::piece));
        appendChild(model, surface(para, withHeight("banken"), bankItems, &DavovBuilder::piece));
        appendChild(model, surface(para, withHeight("snowground"), snowGroundItems, &DavovBuilder::piece));
        appendChild(model, surface(para, withHeight("wall"), wallItems, &DavovBuilder::wall));

        Ref<Node> tubes = inPasses<Node>(build.samplerNode(para, {{"diffuse", "white.png"}, {"specular", "sand-spec.jpg"},
                                                                {"bumpmap", "sand-dot3.jpg"}, {"heightmap", "white.png"}}),
                                        everyPass);
        appendChild(model, tubes);
        // Tube and spiral are built from the same channels, so they share a path. buildScene gives
        // these channels to the item's particle emitter as well.
        for (int item : tubeItems) {
            const ChannelArray& channels = build.item(item).channels;
            Ref<Node> tube(new DavovWormModel(channels, tubeThickness));
            Ref<Node> spiral(new DavovSpiralModel(channels, spiralThickness));
            for (const Ref<Node>& node : {tube, spiral}) {
                node->passMask = everyPass;
                appendChild(tubes, node);
            }
        }
        return top;
    }

    // The white figures and the floor quads, plain and two-sided.
    Ref<Node> figuresAndFloor(const Ref<Program>& plain)
    {
        Ref<Node> top = inPasses<Node>(new ProgramNode(plain, Ref<Program>()), everyPass);
        Ref<Node> model = inPasses<Node>(new Model(mesh), everyPass);
        appendChild(top, model);
        RasterizerState twoSided;
        // With culling on, a floor quad would disappear whenever its flip turned the back to the
        // camera.
        twoSided.cull = false;
        Ref<Node> raster = inPasses<Node>(new RasterizerStateNode(twoSided), everyPass);
        appendChild(model, raster);
        Ref<Node> white = inPasses<Node>(build.samplerNode(plain, {{"diffuse", "white.png"}, {"specular", "black.png"}}), everyPass);
        appendChild(raster, white);
        for (int item : figureItems) {
            Ref<Node> figure = piece(item);
            // piece has already put the figure in every pass, so the exception must be written
            // after that call.
            figure->passMask = item == shadowlessFigureItem ? 0 : everyPass;
            appendChild(white, figure);
        }
        for (const QuadSeries& series : quadSeries)
            addQuads(white, series);
        return top;
    }

private:
    using ItemNode = Ref<Node> (DavovBuilder::*)(int item);

    // The material over a node per item.
    Ref<Node> surface(const Ref<Program>& para, const SamplerTextures& textures, IndexRange items, ItemNode makeNode)
    {
        Ref<Node> samplers = inPasses<Node>(build.samplerNode(para, textures), everyPass);
        // The call goes through a member pointer, so one loop serves plain pieces, echoed heads
        // and walls alike.
        for (int item : items)
            appendChild(samplers, (this->*makeNode)(item));
        return samplers;
    }

    // The item's layer, moved, turned and scaled by its channels.
    Ref<Node> piece(int item)
    {
        Ref<Node> node(new SubModel(build.layerBin(mesh, item)));
        node->transform.flags = Placement::TurnedScaled;
        node->passMask = everyPass;
        // No position, rotation or scale is set on the node here, since the controller supplies
        // them from the item's channels.
        node->addController(Ref<Controller>(new PositionRotationScaleController(build.item(item).channels)));
        return node;
    }

    // A head with two smaller echoes stacked on it, each turned half round.
    Ref<Node> echoed(int item)
    {
        // Each copy hangs below the one before it, so the transforms compound: the second echo has
        // 0.9 x 0.9 = 0.81 of the head's size, and its two half turns bring it back to the head's
        // orientation. Only the head has a controller; the echoes move with it as its descendants.
        Ref<Node> head = piece(item);
        Ref<Node> below = head;
        for (int echo = 0; echo < 2; ++echo) {
            Ref<Node> copy(new SubModel(build.layerBin(mesh, item)));
            copy->transform.flags = Placement::TurnedScaled;
            copy->transform.position = {0, 10, 0};
            copy->transform.rotation = {pi, 0, 0};
            copy->transform.scale = {0.9f, 0.9f, 0.9f};
            copy->passMask = everyPass;
            appendChild(below, copy);
            below = copy;
        }
        return head;
    }

    // A wall, there from its first key until the walls go.
    Ref<Node> wall(int item)
    {
        Ref<Node> node = piece(item);
        const Ref<Envelope>& x = build.item(item).channels[Channel::PositionX];
        // A wall whose x channel is missing or has no keys counts as there from beat 0.
        const float from = x && x->keyCount() > 0 ? x->firstKey()->time : 0;
        node->addController(Ref<Controller>(new StartStopController(from, rainBeat)));
        return node;
    }

    void addQuads(const Ref<Node>& parent, const QuadSeries& series)
    {
        const MeshBin quad = build.bin(mesh, series.bin);
        float x = series.x, z = series.z;
        // The order inside the loop matters: the end test guards the placing, and the step comes
        // last with the same k. A mirrored twin shares its quad's start beat, so the pair flips
        // together.
        for (int32_t k = 0; !series.ended(x, z); ++k) {
            const float start = series.baseBeat + 0.5f * float(k);
            appendChild(parent, floorQuad(quad, {x, 0.2f, z}, start));
            if (series.mirrored)
                appendChild(parent, floorQuad(quad, {-x, 0.2f, z}, start));
            series.step(k, x, z);
        }
    }

    // Unlike piece, this fixes the position for good, and the controller is told only when to
    // start.
    static Ref<Node> floorQuad(const MeshBin& quad, const Vec3& at, float start)
    {
        Ref<Node> node(new SubModel(quad));
        node->transform.flags = Placement::TurnedScaled;
        node->transform.position = at;
        node->passMask = everyPass;
        node->addController(Ref<Controller>(new DavovQuadsController(start)));
        return node;
    }

    SceneBuild& build;
    const Ref<Mesh> mesh;
};

} // namespace

// Centres each line by the sum of its glyph advances, so the font must be loaded first. The halves
// are integer divisions: in a target 1280 wide, a line of 301 starts at 640 - 150 = 490.
std::vector<CreditLine> davovCreditLines(const Font& font, int32_t width)
{
    std::vector<CreditLine> lines;
    for (int k = 0; k < 12; ++k) {
        CreditLine line;
        line.text = davovCreditTexts[k];
        int32_t advance = 0;
        // Reading the bytes as unsigned keeps those above 127 from becoming negative indices. Such
        // bytes, and characters beyond the glyph table, add no width.
        for (unsigned char c : line.text)
            if (c < 128 && c < font.glyphs.size())
                advance += font.glyphs[c].advance;
        line.x = float(width / 2 - advance / 2);
        line.startBeat = firstCreditBeat + creditSpacing * float(k);
        lines.push_back(line);
    }
    return lines;
}

namespace {

// A free function, because the base class needs the look before any member of Davov has been
// constructed.
DeferredLook davovLook()
{
    DeferredLook look;
    look.particles = look.ssao = look.glow = true;
    look.glowColour = {0.25f, 0.25f, 0.25f, 2.0f};
    look.occlusionRadius = 12;
    return look;
}

} // namespace

Davov::Davov() : DeferredScene(davovLook()) {}

// Returns null at once when the font or the scene file does not load. The scene must be loaded
// before the camera, lights and tubes are asked for, as they are looked up by item.
Ref<Scene> Davov::buildScene()
{
    SceneBuild build("Davov");
    font = new Font;
    if (!font->load(fontFile, fontSize)) {
        build.fail("cannot load the font %s", fontFile);
        return Ref<Scene>();
    }
    textTarget = build.framebuffer("TempBuffer");
    // The size is kept for drawCredits, which returns to the window with it.
    if (const Ref<Framebuffer> window = build.framebuffer("GBuffer")) {
        windowWidth = window->width;
        windowHeight = window->height;
    }
    // The layout depends only on the font and the target's width, so it is done once here and not
    // per frame.
    if (textTarget)
        creditLines = davovCreditLines(*font, textTarget->width);
    if (!build.loadScene(sceneFile, itemCount))
        return Ref<Scene>();
    const Ref<Program> para = build.program("deferred_geometry_dot3_para");
    const Ref<Program> plain = build.program("deferred_geometry");
    const Ref<Program> depth = build.program("depth_geometry");
    DavovBuilder builder(build);

    Ref<Group> root(new Group);
    root->passMask = everyPass;

    const Ref<Camera> eye = build.camera(cameraItem);
    eye->addController(Ref<Controller>(new DavovFOVController));
    // The camera becomes the root's sibling, not its child, and the lights are chained on from it.
    root->setNextSibling(eye);

    Ref<Node> chainEnd = eye;
    const float ambient = 0.05f;
    // Light and controller get the same ambient figure; the point lights below likewise pass their
    // own intensity on to their controllers.
    chainAfter(chainEnd, Ref<Node>(new AmbientLight({1, 1, 1}, ambient)))
        ->addController(Ref<Controller>(new DavovLightController(ambient)));
    // Without shadows the scene has no sun.
    Ref<DirectionalLight> sun(new DirectionalLight({1, 1, 1}, -1, 74));
    sun->transform.flags = TransformFlag::Rotation;
    sun->transform.position = {0, -60, 0};
    sun->transform.rotation = {0, -pi / 2, 0};
    if (build.castShadow(*this, sun))
        chainAfter(chainEnd, sun);
    for (int item : lightItems) {
        const Ref<PointLight> light = build.pointLight(item);
        // The factor is the float nearest to 0.9, so a range of 100 becomes 90.
        light->range *= 0.8999999761581421f;
        light->addController(Ref<Controller>(new DavovLightController(light->intensity)));
        chainAfter(chainEnd, light);
    }

    appendChild(root, builder.ruins(para, depth));
    appendChild(root, builder.figuresAndFloor(plain));
    Ref<ProgramNode> sky = build.sky("skog_cubemap.dds");
    sky->transform.flags = TransformFlag::Translation;
    sky->transform.position = {0, 5, 0};
    appendChild(root, sky);

    particleProgram = build.program("forward_particle");
    rainProgram = build.program("rain_particle");
    particleSamplers = build.samplers(particleProgram, {{"normal_depth", "normal_depth"},
                                                        {"particle", "pointlight.png"},
                                                        {"lut", "smoke_gradient.png"}});
    // Where the streams look up a gradient, the rain reads temp_buffer as its backdrop.
    rainSamplers = build.samplers(rainProgram, {{"normal_depth", "normal_depth"},
                                                {"particle", "pointlight.png"},
                                                {"backdrop", "temp_buffer"}});
    rain = makeParticleSystem(std::make_unique<DavovRainEmitter>(), rainDrops);
    // The offset turns item numbers into slots from 0: if the first tube were item 20, item 22
    // would fill slot 2.
    for (int item : tubeItems)
        spiralParticles[item - tubeItems.first] =
            makeParticleSystem(std::make_unique<DavovEmitter>(build.item(item).channels),
                               item == busiestTubeItem ? busiestStream : stream);
    return build.finish(root);
}

void Davov::update(float beat)
{
    DeferredScene::update(beat);
    for (const Ref<ParticleSystem>& system : spiralParticles) {
        if (!system)
            continue;
        // The cast holds because buildScene puts nothing but DavovEmitter into these systems.
        // Another emitter type there would make it undefined behaviour.
        auto& emitter = static_cast<DavovEmitter&>(*system->emitter);
        emitter.currentBeat = beat;
        // Worked out afresh every frame, so going back to or before startBeat switches the stream
        // off again. The system is stepped either way.
        system->enabled = beat > emitter.startBeat ? 1 : 0;
        system->preUpdate(beat);
    }
    // afterParticles makes the same test, so before rainBeat the rain is neither stepped nor
    // drawn.
    if (rain && beat >= rainBeat)
        rain->preUpdate(beat);
}

void Davov::render(RenderContext& context, float beat)
{
    drawCredits(context, beat);
    DeferredScene::render(context, beat);
}

void Davov::drawCredits(RenderContext& context, float beat)
{
    // Either can be null if loading failed, and then no credits are drawn.
    if (!textTarget || !font)
        return;
    context->bindFramebuffer(textTarget);
    const float clear[4] = {0, 0, 0, 0};
    // Cleared to zero alpha every frame, even when no line is showing, so that old text does not
    // linger.
    context->clearColour(0, clear);
    // One unit is one pixel of the target, which is what the centred x positions are measured in.
    context->setMatrix(MatrixSlot::Projection, pixelProjection(textTarget->width, textTarget->height));
    context->setMatrix(MatrixSlot::ModelView, Matrix4::identity());
    context->applyBlendState(BlendState{});
    DepthStencilState noDepth;
    noDepth.depthTest = false;
    noDepth.depthWrite = false;
    context->applyDepthStencilState(noDepth);
    font->begin(context, creditColour);
    for (const CreditLine& line : creditLines)
        if (line.shownAt(beat, float(textTarget->height)))
            font->printLine(line.x, line.yAt(beat), line.text.c_str());
    font->end();
    // Writing is switched back on while the test stays off. In OpenGL a depth clear obeys the
    // write mask, so with writing left off a later clear would have no effect.
    noDepth.depthWrite = true;
    context->applyDepthStencilState(noDepth);
    context->bindWindowFramebuffer(windowWidth, windowHeight);
}

void Davov::afterParticles(RenderContext& context, const Matrix4& view, float beat)
{
    {
        // The inner block ends this pass object's life before the rain's is created.
        ForwardParticles streams(context, *this, view, beat, particleProgram);
        // The slots are listed by hand, so a change in the number of tubes has to be repeated
        // here.
        streams.draw(ParticleBlend::Add, particleSamplers,
                     {spiralParticles[0].get(), spiralParticles[1].get(), spiralParticles[2].get(),
                      spiralParticles[3].get(), spiralParticles[4].get()});
    }
    if (beat >= rainBeat) {
        ForwardParticles drops(context, *this, view, beat, rainProgram);
        drops.draw(ParticleBlend::Add, rainSamplers, {rain.get()});
    }
}
