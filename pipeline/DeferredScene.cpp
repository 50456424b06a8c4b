/*
 * Draws a scene by deferred shading: surfaces into the G-buffer, shadow maps, lights summed into
 * the light buffer, shadows multiplied over them, then particles, post effects and a composite
 * into the window. init() resolves programs, buffers and textures by name, builds the scene and
 * collects its lights; render() relies on all of that. The sorted light list, its start table and
 * the vertex buffer share one numbering, so a range in the table is also a range to draw.
 * useTarget() and render() keep the texel size and projection coefficients that later passes hand
 * to their programs.
 */
#include "pipeline/DeferredScene.h"

#include "assets/ResourceRegistry.h"
#include "pipeline/UnitQuad.h"
#include "render/GL.h"
#include "render/Uniform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// One program per light type, then the particles'. The data folder ships no
// "deferred_arealight" (area and linear lights) and no "deferred_projectivelight": no scene
// has such lights. The names stay so that every type has its slot and its program is found
// the day its source is added; until then the light pass skips a type without a program,
// so such a light draws nothing rather than failing its scene.
const char* const lightProgramNames[DeferredScene::particleProgram + 1] = {
    "deferred_dirlight", "deferred_pointlight", "deferred_spotlight", "deferred_arealight",
    "deferred_arealight", "deferred_cubelight", "deferred_ambientlight", "deferred_projectivelight",
    "deferred_particle",
};

// The spacing of the shadow filter's taps, in map coordinates: a texel of a 1024-wide map,
// which on the 2048-wide maps puts the 3 x 3 taps two texels apart, for a wider penumbra
// than adjacent taps would give. It is what the shadow programs are written against.
constexpr float shadowTapSpacing = 1.0f / 1024;

// The shadow maps' depth bias against self-shadowing: slope factor 2, 4 units.
constexpr PolygonOffset shadowDepthBias{true, 2.0f, 4.0f};

Ref<Texture> texture(const char* name)
{
    return TextureRegistry::instance().find(name);
}

Ref<Framebuffer> framebuffer(const char* name)
{
    return FramebufferRegistry::instance().find(name);
}

Ref<Program> program(const char* name)
{
    return ProgramRegistry::instance().find(name);
}

// The three sets of a multi-pass engine: the first input, then its two targets' textures.
PassSamplers passSamplers(const Ref<Program>& forProgram, const char* sampler, const char* firstInput)
{
    return {samplerSet(forProgram, {{sampler, firstInput}}), samplerSet(forProgram, {{sampler, "temp_buffer"}}),
            samplerSet(forProgram, {{sampler, "lightstreaks"}})};
}

BlendState blending(BlendFactor source, BlendFactor destination)
{
    // Just the colour factors are set; the alpha factors keep BlendState's defaults.
    BlendState state;
    state.enable = true;
    state.srcColor = source;
    state.dstColor = destination;
    state.targetMask = 1;
    return state;
}

BlendState noBlending(bool writeColour = true)
{
    // With writeColour false all four channels are masked off, which leaves a depth-only pass for
    // the shadow maps.
    BlendState state;
    state.writeRed = state.writeGreen = state.writeBlue = state.writeAlpha = writeColour;
    return state;
}

DepthStencilState depthTesting(bool on)
{
    DepthStencilState state;
    state.depthTest = on;
    state.depthWrite = on;
    state.depthFunc = CompareFunc::LessEqual;
    return state;
}

// The light pass reads the G-buffer's depth through the light buffer and keeps it: what
// a light draws lies behind every surface it can reach (lighting.glsl), so the test drops
// the surfaces beyond its reach before they are shaded.
DepthStencilState behindSurfaces()
{
    DepthStencilState state;
    state.depthTest = true;
    state.depthWrite = false;
    state.depthFunc = CompareFunc::Greater;
    return state;
}

RasterizerState culling(bool on, CullFace face = CullFace::Back)
{
    RasterizerState state;
    state.cull = on;
    state.cullFace = face;
    return state;
}

void collectFrom(Node* node, std::vector<Ref<Light>>& lights)
{
    // Siblings are walked in the loop and only children recurse, so the recursion is as deep as
    // the tree, not as long as its sibling lists. Siblings of the starting node count too: from
    // the root, the walk also covers the camera beside it. Disabled lights are collected as well,
    // since lightVertex() darkens them frame by frame.
    for (; node; node = node->nextSibling.get()) {
        if (node->kind & NodeKind::Light)
            lights.push_back(Ref<Light>(static_cast<Light*>(node)));
        collectFrom(node->firstChild.get(), lights);
    }
}

} // namespace

Ref<SamplerSet> samplerSet(const Ref<Program>& forProgram, const SamplerTextures& samplerTextures)
{
    SamplerBinding binding;
    binding.setProgram(forProgram);
    binding.newSet();
    // Names are resolved here, once, so the registries have to be filled before init() builds its
    // sets.
    for (const auto& [sampler, textureName] : samplerTextures)
        binding.bind(sampler, texture(textureName.c_str()));
    return binding.set;
}

int32_t DeferredLook::composite() const
{
    return compositeIndexFor(ssao, dof, streaks, blur, glow);
}

// The composite program is chosen once, from the flags as they are now; changing them in `look`
// later would switch passes on or off but not the program that combines their results.
DeferredScene::DeferredScene(const DeferredLook& look) : look(look), compositeIndex(look.composite()) {}

DeferredScene::~DeferredScene()
{
    release();
}

// ---------------------------------------------------------------- set-up

bool DeferredScene::init()
{
    // A missing buffer does not fail init(); without the G-buffer or the light buffer, render()
    // returns before drawing.
    gbuffer = framebuffer("GBuffer");
    lightBuffer = framebuffer("LBuffer");
    effectsBuffer = framebuffer("SBuffer");
    lightAccumulation = refCast<Texture2D>(texture("light_accumulation"));

    for (int32_t type = 0; type < lightTypeCount; ++type) {
        lightPrograms[type] = program(lightProgramNames[type]);
        lightSamplers[type] = samplerSet(lightPrograms[type], {{"diffuse_specular", "diffuse_specular"},
                                                               {"normal_depth", "normal_depth"},
                                                               {"cubemap", "cubelight_cube.dds"},
                                                               {"proj_tex", "pointlight.png"}});
    }
    lightPrograms[particleProgram] = program(lightProgramNames[particleProgram]);
    lightSamplers[particleProgram] = samplerSet(lightPrograms[particleProgram],
                                                {{"particle", "pointlight.png"},
                                                 {"noise", "perlin_noise_seamless.jpg"},
                                                 {"normal_depth", "normal_depth"}});

    // All eight variants are looked up, though compose() uses just the one at compositeIndex.
    for (int32_t index = 0; index < 8; ++index) {
        compositePrograms[index] = program(compositeProgramName(index));
        compositeSamplers[index] = samplerSet(compositePrograms[index], {
            {"diffuse_specular", "diffuse_specular"}, {"normal_depth", "normal_depth"},
            {"light_accumulation", "light_accumulation"}, {"ssao_buffer", "ssao_buffer"}, {"depth", "depth"},
            {"shadow_buffer_1", "shadow_buffer_1"}, {"shadow_buffer_2", "shadow_buffer_2"},
            {"lightstreaks", "lightstreaks"},
        });
    }

    const Ref<Program> downsample = program("downsample");
    downSampleSamplers = samplerSet(downsample, {{"normal_depth", "normal_depth"}});
    downSampleEngine = new DownSampleEngine;
    downSampleEngine->init(downsample, framebuffer("DSBuffer"));

    const Ref<Program> occlusion = program("ssao");
    // Occlusion reads the half-size normals and depth as well as the accumulated light, so it can
    // run only after both the down-sampling and the light pass.
    ssaoSamplers = samplerSet(occlusion, {{"normal_depth", "normal_depth_half"}, {"light_accumulation", "light_accumulation"}});
    ssaoEngine = new SSAOEngine;
    ssaoEngine->init(occlusion, effectsBuffer);
    ssaoEngine->aoRadiusX = ssaoEngine->aoRadiusY = look.occlusionRadius;
    ssaoEngine->giRadiusX = ssaoEngine->giRadiusY = look.bleedRadius;

    // Streaks, blur and glow share this pair of targets, and the composite programs read the
    // outcome as "lightstreaks" whichever engine made it.
    const Ref<Framebuffer> temp = framebuffer("TempBuffer");
    const Ref<Framebuffer> result = framebuffer("LightStreaksBuffer");
    const Ref<Program> streakProgram = program("lightstreaks");
    streakSamplers = passSamplers(streakProgram, "light_accumulation", "ssao_buffer");
    streaksEngine = new LightStreaksEngine;
    streaksEngine->init(streakProgram, temp, result);
    const Ref<Program> blurProgram = program("blur");
    blurSamplers = passSamplers(blurProgram, "tex", "ssao_buffer");
    blurEngine = new BlurEngine;
    blurEngine->init(blurProgram, temp, result);
    const Ref<Program> glowProgram = program("glow");
    glowSamplers = passSamplers(glowProgram, "tex", "light_accumulation");
    glowEngine = new GlowEngine;
    glowEngine->init(glowProgram, temp, result);
    std::copy(look.glowColour.begin(), look.glowColour.end(), glowEngine->color);

    // The state set exists and the old frame uniforms are gone before buildScene() runs, so
    // uniforms it adds are kept.
    stateSet = new StateSet;
    frameUniforms.clear();
    scene = buildScene();
    if (!scene)
        return false;
    collectLights();

    lightVertices = new VertexBuffer;
    lightVertices->stride = sizeof(LightVertex);
    // The offsets follow LightVertex: four Vec3 members of 12 bytes each, at 0, 12, 24 and 36, in
    // a stride of 48.
    lightVertices->addAttribute(0, VertexSemantic::Position, 3);
    lightVertices->addAttribute(12, VertexSemantic::Normal, 3);
    lightVertices->addAttribute(24, VertexSemantic::Color, 3);
    lightVertices->addAttribute(36, VertexSemantic::TexCoord, 3);
    lightVertices->create();
    lightVertices->bind();
    // Allocates room without contents; writeLightVertices() fills it each frame. The size is fixed
    // by the lights collected just above, so a light added later needs a larger buffer as well as
    // a new collectLights(), or the writes would run past the end.
    lightVertices->setData(BufferUsage::StreamDraw, ptrdiff_t(lights.size() * sizeof(LightVertex)), nullptr);
    lightVertices->unbind();
    return true;
}

void DeferredScene::release()
{
    gbuffer.reset();
    lightBuffer.reset();
    effectsBuffer.reset();
    stateSet.reset();
    scene.reset();
    frameUniforms.clear();
    lights.clear();
    lightVertices.reset();
    // The inclusive bound takes in the ninth slot, the particle program behind the eight light
    // types.
    for (int32_t i = 0; i <= lightTypeCount; ++i) {
        lightPrograms[i].reset();
        lightSamplers[i].reset();
    }
    for (int32_t i = 0; i < 8; ++i) {
        compositePrograms[i].reset();
        compositeSamplers[i].reset();
    }
    lightAccumulation.reset();
    downSampleSamplers.reset();
    downSampleEngine.reset();
    ssaoSamplers.reset();
    ssaoEngine.reset();
    streakSamplers = {};
    streaksEngine.reset();
    blurSamplers = {};
    blurEngine.reset();
    glowSamplers = {};
    glowEngine.reset();
    for (ShadowRecord& shadow : shadows)
        shadow = ShadowRecord{};
    // Starting again at slot 0 lets a later init() register its shadow lights anew; otherwise old
    // records would use up maxShadows.
    shadowCount = 0;
}

void DeferredScene::addShadowLight(const Ref<Light>& light, const Ref<Framebuffer>& target, const Ref<Program>& shadowProgram,
                                   const Ref<SamplerSet>& samplers, float fieldOfView)
{
    // A light that cannot be registered is ignored without an error: when the slots are full, when
    // the light or target is null, or when the light is neither directional nor spot.
    if (shadowCount >= maxShadows || !light || !target)
        return;
    int32_t kind;
    if (light->type() == LightType::Directional)
        kind = ShadowRecord::Orthographic;
    else if (light->type() == LightType::Spot)
        kind = ShadowRecord::Perspective;
    else
        return;
    // The slot number matters beyond storage: renderShadowMaps() passes it to
    // passBits::shadowLight() to say whose map is being drawn. The kind also decides the cast made
    // there, so Orthographic must stay reserved for directional lights. The field of view is read
    // for spot lights alone.
    ShadowRecord& record = shadows[shadowCount++];
    record.program = shadowProgram;
    record.samplers = samplers;
    record.framebuffer = target;
    record.light = light;
    record.kind = kind;
    record.aspect = float(target->width) / float(target->height);
    record.fieldOfView = fieldOfView;
}

void DeferredScene::collectLights()
{
    lights.clear();
    if (scene)
        collectFrom(scene->root.get(), lights);
    // The table is valid only for this sorted order, so both are rebuilt together after any change
    // to the set of lights.
    sortLightsByKind(lights);
    lightStart = lightStartTable(lights);
}

void DeferredScene::writeLightVertices(const Matrix4& view)
{
    if (lights.empty())
        return;
    // Light vertices are in eye space and change whenever the camera moves, so they are rewritten
    // for each frame's view; the normal matrix is the same for every light and is computed once.
    const Matrix3 normal = viewNormalMatrix(view);
    lightVertices->bind();
    auto* out = static_cast<LightVertex*>(lightVertices->map());
    for (size_t i = 0; i < lights.size(); ++i) {
        Light& light = *lights[i];
        // The projector matrix is refreshed even if the buffer could not be mapped, because
        // lightPass() takes it from the light and not from the vertex.
        if (light.type() == LightType::Projective)
            static_cast<ProjectiveLight&>(light).updateProjector(view);
        if (out)
            out[i] = lightVertex(light, view, normal);
    }
    if (out)
        lightVertices->unmap();
    lightVertices->unbind();
}

void DeferredScene::setScreenUniforms(const Program& p) const
{
    // Despite its name, "viewport" receives the size of one texel: for a 640 x 360 target, 1/640
    // and 1/360. It belongs to the target last given to useTarget(), so bind the target first.
    setUniform(p, "viewport", {viewportTexel[0], viewportTexel[1]});
    setUniformArray(p, "projCoeffs", projCoeffs.data(), 5);
    setUniform(p, "XAxis", {1, 0, 0});
    setUniform(p, "YAxis", {0, 1, 0});
}

Ref<Camera> DeferredScene::camera() const
{
    if (!scene || !scene->root)
        return Ref<Camera>();
    // The camera is expected as the root's next sibling, not as its child; buildScene() has to
    // leave it there. With no camera, render() draws nothing.
    return refCast<Camera>(scene->root->nextSibling);
}

// ---------------------------------------------------------------- the frame

void DeferredScene::update(float beat)
{
    if (scene)
        scene->update(beat);
}

// Hooks that do nothing unless overridden. afterLighting() starts with the light buffer bound,
// additive blending and no depth test; afterParticles() with the particles' target still bound;
// afterCompose() with the window bound and the camera's projection restored.
void DeferredScene::afterLighting(RenderContext&, const Matrix4&, float) {}
void DeferredScene::afterParticles(RenderContext&, const Matrix4&, float) {}
void DeferredScene::afterCompose(RenderContext&, const Matrix4&, float) {}

void DeferredScene::useTarget(Device& device, const Ref<Framebuffer>& target)
{
    // Binding and texel size change together here, so that programs sample at the right scale for
    // the target. The target must not be null.
    device.bindFramebuffer(target);
    viewportTexel[0] = 1.0f / float(target->width);
    viewportTexel[1] = 1.0f / float(target->height);
}

void DeferredScene::drawQuad(Device& device) const
{
    // The quad is borrowed from the glow engine, so that engine has to exist even for a look
    // without glow.
    drawUnitQuad(device, glowEngine->quad);
}

void DeferredScene::render(RenderContext& context, float beat)
{
    const Ref<Camera> eye = camera();
    if (!eye || !gbuffer || !lightBuffer)
        return;
    Device& device = *context;
    frameUniforms.apply(device, beat);

    eye->updateMatrices(float(gbuffer->width) / float(gbuffer->height));
    projCoeffs = projectionCoefficients(eye->projection);
    const Matrix4 view = eye->view;
    writeLightVertices(view);

    geometryPass(device, *eye);
    // Only the reduced input is made here, from the finished G-buffer; the occlusion itself waits
    // for postEffects(), when the light it also reads is complete.
    if (look.ssao) {
        device.applyBlendState(noBlending());
        downSampleEngine->render(context, downSampleSamplers);
    }
    if (shadowCount > 0)
        renderShadowMaps(device, *eye);
    lightPass(device, view);
    // Runs before afterLighting() and the particles, so light added by those is not darkened by
    // the shadows.
    if (shadowCount > 0)
        applyShadows(device);
    afterLighting(context, view, beat);

    // For streaks or blur the particles go into a cleared buffer of their own, which those engines
    // take as input. Otherwise the light buffer stays bound and the particles add straight onto
    // the lighting.
    if (look.streaks || look.blur) {
        useTarget(device, effectsBuffer);
        device.clearColour(0, {0, 0, 0, 1});
    }
    DepthStencilState noDepth = depthTesting(false);
    // The particles need this depth state and projection whatever afterLighting() has left behind.
    device.applyDepthStencilState(noDepth);
    device.setProjection(eye->projection);
    particlePass(device, *eye);
    afterParticles(context, view, beat);

    device.applyBlendState(noBlending());
    postEffects(context);
    compose(device, *eye);
    afterCompose(context, view, beat);
}

void DeferredScene::geometryPass(Device& device, const Camera& eye)
{
    useTarget(device, gbuffer);
    device.setProjection(eye.projection);
    device.applyBlendState(noBlending());
    device.applyDepthStencilState(depthTesting(true));
    device.applyRasterizerState(culling(true));
    device.clearColour(0, {0, 0, 0, 0});
    device.clearColour(1, {0, 0, -1, 0}); // (0, 0, -1, 1) packed: nothing drawn (gbuffer.glsl)
    device.clearDepthStencil(1.0f, 0);
    // The state set is shared with the shadow maps, so it is reset before each walk of the scene
    // and then given its device.
    stateSet->reset();
    stateSet->device = &device;
    scene->render(eye.view, stateSet, 0);
}

void DeferredScene::renderShadowMaps(Device& device, const Camera& eye)
{
    for (int32_t i = 0; i < shadowCount; ++i) {
        ShadowRecord& record = shadows[i];
        device.bindFramebuffer(record.framebuffer);
        // Only depth is wanted in a shadow map, so colour writes are off.
        device.applyBlendState(noBlending(false));
        device.applyDepthStencilState(depthTesting(true));
        // Culling front faces stores the depth of the far sides of closed objects, which together
        // with the bias keeps lit surfaces from shadowing themselves.
        RasterizerState shadowRaster = culling(true, CullFace::Front);
        shadowRaster.polygonOffset = shadowDepthBias;
        device.applyRasterizerState(shadowRaster);
        device.clearDepthStencil(1.0f, 0);

        record.lightView = shadowLightView(record.light->transform);
        if (record.kind == ShadowRecord::Orthographic) {
            const float extent = static_cast<const DirectionalLight&>(*record.light).shadowExtent;
            record.lightProjection = orthographicShadowProjection(extent, eye.far);
        } else {
            record.lightProjection = perspective(record.fieldOfView, record.aspect, eye.near, eye.far);
        }
        // The matrix starts from camera eye space, so it must be renewed whenever the camera
        // moves, even for a light that stands still.
        record.shadowMatrix = shadowMatrix(record.lightProjection, record.lightView, eye.view);
        device.setProjection(record.lightProjection);

        stateSet->reset();
        stateSet->device = &device;
        stateSet->shadowPass = true;
        stateSet->polygonOffset = shadowDepthBias;
        scene->render(record.lightView, stateSet, passBits::shadowLight(i));
        // Cleared again because geometryPass() uses the same state set and must not draw as a
        // shadow pass.
        stateSet->shadowPass = false;
        stateSet->polygonOffset = PolygonOffset{};
    }
    // Colour writes must be back on before lightPass(): it clears its target before setting its
    // own blend state, and a GL clear obeys the write mask.
    device.applyBlendState(noBlending());
    device.applyRasterizerState(culling(true));
}

void DeferredScene::lightPass(Device& device, const Matrix4& view)
{
    useTarget(device, lightBuffer);
    device.setProjection(camera()->projection);
    device.clearColour(0, {0, 0, 0, 0});
    // Each light adds to what is there, so their order does not matter and the buffer has to start
    // at zero.
    device.applyBlendState(blending(BlendFactor::One, BlendFactor::One));
    device.applyDepthStencilState(behindSurfaces());
    device.applyRasterizerState(culling(false));

    for (int32_t type = 0; type < lightTypeCount; ++type) {
        const int32_t first = lightStart[type];
        // The next entry ends the range: with entries 0, 1, 3 type 1 starts at 1 and has 3 - 1 = 2
        // lights, vertices 1 and 2. The extra last entry does this for the last type.
        const int32_t count = lightStart[type + 1] - first;
        const Ref<Program>& p = lightPrograms[type];
        if (count <= 0 || !p)
            continue;
        device.useProgram(p);
        setScreenUniforms(*p);
        device.bindSamplerSet(lightSamplers[type]);
        device.bindVertexBuffer(lightVertices);
        if (type == LightType::Cube || type == LightType::Projective) {
            // These need a matrix of their own: one point each.
            for (int32_t index = first; index < first + count; ++index) {
                const Light& light = *lights[size_t(index)];
                // A cube light needs the way from eye space into its own space, hence the inverse
                // of view times world. The projector was computed for this same view in
                // writeLightVertices().
                device.setMatrix(MatrixSlot::Texture, type == LightType::Cube
                                                          ? inverse(view * light.transform.world)
                                                          : static_cast<const ProjectiveLight&>(light).projector);
                gl.DrawArrays(GL_POINTS, index, 1);
            }
        } else {
            gl.DrawArrays(GL_POINTS, first, count);
        }
    }
    // What draws into the light buffer after the lights sees no depth.
    device.applyDepthStencilState(depthTesting(false));
}

void DeferredScene::applyShadows(Device& device)
{
    // Multiplies the stored light by the shadow program's output: 1 leaves it, 0.5 halves it. This
    // applies to the sum of all lights drawn so far, not just to the one casting the shadow, and
    // several shadows multiply together.
    device.applyBlendState(blending(BlendFactor::DstColor, BlendFactor::Zero));
    for (int32_t i = 0; i < shadowCount; ++i) {
        const ShadowRecord& record = shadows[i];
        // A record without a program still has its map drawn, but darkens nothing here.
        if (!record.program)
            continue;
        device.useProgram(record.program);
        setUniform(*record.program, "viewport", {viewportTexel[0], viewportTexel[1]});
        setUniformArray(*record.program, "projCoeffs", projCoeffs.data(), 5);
        setUniform(*record.program, "shadowTexelSize", {shadowTapSpacing, shadowTapSpacing});
        device.setMatrix(MatrixSlot::Texture, record.shadowMatrix);
        device.bindSamplerSet(record.samplers);
        drawQuad(device);
    }
    // Puts back additive blending for what afterLighting() draws.
    device.applyBlendState(blending(BlendFactor::One, BlendFactor::One));
}

void DeferredScene::particlePass(Device& device, const Camera& eye)
{
    // Particles have no vertices of their own: the point lights' range of the light buffer is
    // drawn a second time with the particle program.
    const int32_t first = lightStart[LightType::Point];
    const int32_t count = lightStart[LightType::Point + 1] - first;
    const Ref<Program>& p = lightPrograms[particleProgram];
    if (!look.particles || count <= 0 || !p)
        return;
    device.applyBlendState(blending(BlendFactor::One, BlendFactor::One));
    device.useProgram(p);
    setScreenUniforms(*p);
    setUniform(*p, "CameraRange", {eye.near, eye.far});
    device.bindSamplerSet(lightSamplers[particleProgram]);
    device.bindVertexBuffer(lightVertices);
    gl.DrawArrays(GL_POINTS, first, count);
}

void DeferredScene::postEffects(RenderContext& context)
{
    // Streaks take precedence: with both flags set, blur does not run.
    if (look.streaks)
        streaksEngine->render(context, streakSamplers, 4);
    else if (look.blur)
        blurEngine->render(context, blurSamplers, 1);
    // The smaller levels must be rebuilt from this frame's light before occlusion, glow or the
    // depth-of-field composite samples them; other looks skip the cost.
    if ((look.ssao || look.dof || look.glow) && lightAccumulation) {
        lightAccumulation->generateMipmaps();
    }
    if (look.ssao)
        ssaoEngine->render(context, ssaoSamplers);
    if (look.glow)
        glowEngine->render(context, glowSamplers, 4);
}

void DeferredScene::compose(Device& device, const Camera& eye)
{
    device.bindWindowFramebuffer(gbuffer->width, gbuffer->height);
    // The window is no Framebuffer that useTarget() could take, so the texel size is set by hand,
    // from the G-buffer's size.
    viewportTexel[0] = 1.0f / float(gbuffer->width);
    viewportTexel[1] = 1.0f / float(gbuffer->height);
    device.clearTarget({0, 0, 0, 1});
    device.setProjection(unitSquareProjection());
    device.applyRasterizerState(culling(true));
    device.applyBlendState(noBlending());
    device.applyDepthStencilState(depthTesting(false));

    const Ref<Program>& p = compositePrograms[compositeIndex];
    // Without a program the window stays at its black clear.
    if (p) {
        device.useProgram(p);
        if (look.dof) {
            // The last two values save the program work when turning a depth d in [0, 1] into
            // eye-space z, -near * far / (far - d * (far - near)). Near 1 and far 100 give 99 and
            // -100; d = 1 then yields -100 / (100 - 99) = -100.
            setUniform(*p, "CameraRange", {eye.near, eye.far, eye.far - eye.near, -eye.near * eye.far});
            const std::array<float, 4>& dof = look.depthOfField;
            setUniform(*p, "DOFParams", {dof[0], dof[1], dof[2], dof[3]});
        }
        device.bindSamplerSet(compositeSamplers[compositeIndex]);
        drawQuad(device);
    }
    device.setProjection(eye.projection);
}
