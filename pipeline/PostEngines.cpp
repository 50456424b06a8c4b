/*
 * Draws full-screen passes with engines that differ in their uniforms, targets and blending. An
 * engine's init stores the program and targets and joins its family's shared quad; render then
 * binds a target, the program and a sampler set, sets uniforms and draws. The multi-pass engines
 * apply a blend state themselves, while the single-pass ones draw with whatever state is current.
 * Rendering dereferences the program and targets, so it needs an init with non-null references,
 * and another one after release.
 */
#include "pipeline/PostEngines.h"

#include "pipeline/UnitQuad.h"
#include "render/Uniform.h"

namespace {

// Each family's quad with the number of engines holding it. The family lets the quad go
// when its last engine does; counting engines rather than references keeps a quad that
// the device still has bound from outliving its family (and the GL context).
struct QuadFamily {
    Ref<VertexBuffer> quad;
    int32_t engines = 0;
};
QuadFamily singlePassFamily;
QuadFamily multiPassFamily;

// An engine that already holds a quad returns early, so a second init is not counted twice and the
// single decrement in dropQuad still balances it.
void shareQuad(QuadFamily& family, Ref<VertexBuffer>& own)
{
    if (own)
        return;
    if (!family.quad)
        family.quad = makeUnitQuad();
    ++family.engines;
    own = family.quad;
}

// An engine that never ran init holds no quad and must not lower the count. With two engines, the
// first drop takes it from 2 to 1 and the family keeps its quad; the second reaches 0 and lets go.
void dropQuad(QuadFamily& family, Ref<VertexBuffer>& own)
{
    if (!own)
        return;
    own.reset();
    if (--family.engines == 0)
        family.quad.reset();
}

BlendState blendingOff()
{
    return BlendState{};
}

} // namespace

// ---------------------------------------------------------------- single pass

SinglePassEngine::~SinglePassEngine()
{
    dropQuad(singlePassFamily, quad);
}

bool SinglePassEngine::init(const Ref<Program>& newProgram, const Ref<Framebuffer>& newTarget)
{
    program = newProgram;
    target = newTarget;
    shareQuad(singlePassFamily, quad);
    return true;
}

void SinglePassEngine::release()
{
    target.reset();
    program.reset();
}

void SinglePassEngine::begin(Device& device, const Ref<SamplerSet>& samplers) const
{
    device.bindFramebuffer(target);
    device.useProgram(program);
    device.bindSamplerSet(samplers);
}

void DownSampleEngine::render(const RenderContext& context, const Ref<SamplerSet>& samplers)
{
    Device& device = *context;
    begin(device, samplers);
    // The offset is a fraction of the target's size: at a width of 320 it is 0.5 / 320 =
    // 0.0015625.
    setUniform(*program, "HalfTexel", {0.5f / float(target->width), 0.5f / float(target->height)});
    drawUnitQuad(device, quad);
}

void SSAOEngine::render(const RenderContext& context, const Ref<SamplerSet>& samplers)
{
    Device& device = *context;
    begin(device, samplers);
    const float width = float(target->width);
    const float height = float(target->height);
    // Dividing by the target's size turns pixels into fractions of it: the default 16 on a
    // 320-pixel width becomes 0.05.
    setUniform(*program, "gi_radius", {giRadiusX / width, giRadiusY / height});
    setUniform(*program, "ao_radius", {aoRadiusX / width, aoRadiusY / height});
    drawUnitQuad(device, quad);
}

void DistortEngine::render(const RenderContext& context, const Ref<SamplerSet>& samplers)
{
    Device& device = *context;
    device.bindFramebuffer(target);
    static const float clear[4] = {0, 0, 0, 0};
    device.clearColour(0, clear);
    device.useProgram(program);
    device.bindSamplerSet(samplers);
    setUniform(*program, "direction", {direction[0], direction[1]});
    setUniform(*program, "TexelSize", {1.0f / float(target->width), 1.0f / float(target->height)});
    setUniform(*program, "deltaTime", {deltaTime});
    setUniform(*program, "time", {time});
    drawUnitQuad(device, quad);
}

// ---------------------------------------------------------------- multi pass

MultiPassEngine::~MultiPassEngine()
{
    dropQuad(multiPassFamily, quad);
}

bool MultiPassEngine::init(const Ref<Program>& newProgram, const Ref<Framebuffer>& newA, const Ref<Framebuffer>& newB)
{
    program = newProgram;
    targetA = newA;
    targetB = newB;
    shareQuad(multiPassFamily, quad);
    return true;
}

void MultiPassEngine::release()
{
    targetA.reset();
    targetB.reset();
    program.reset();
}

void MultiPassEngine::pass(Device& device, const Ref<Framebuffer>& target) const
{
    device.bindFramebuffer(target);
    device.useProgram(program);
}

void MultiPassEngine::draw(Device& device) const
{
    drawUnitQuad(device, quad);
}

void BlurEngine::render(const RenderContext& context, const PassSamplers& samplers, int32_t iterations)
{
    Device& device = *context;
    // A step spans two texels, 2 / 320 = 0.00625 at a width of 320. The horizontal one is measured
    // on A and the vertical one on B, the targets they draw into.
    const float tx = 2.0f / float(targetA->width);
    const float ty = 2.0f / float(targetB->height);
    device.applyBlendState(blendingOff());
    for (int32_t i = 0; i < iterations; ++i) {
        pass(device, targetA);
        setUniform(*program, "TexelSize", {tx, 0});
        // From the second iteration on, the input is B's result. Neither pass may read the target
        // it draws into, since OpenGL leaves such feedback undefined.
        device.bindSamplerSet(samplers[i == 0 ? 0 : 2]);
        draw(device);
        pass(device, targetB);
        setUniform(*program, "TexelSize", {0, ty});
        device.bindSamplerSet(samplers[1]);
        draw(device);
    }
}

void GlowEngine::render(const RenderContext& context, const PassSamplers& samplers, int32_t iterations)
{
    Device& device = *context;
    const float tx = 2.0f / float(targetA->width);
    const float ty = 2.0f / float(targetB->height);
    // A copy, because the loop overwrites it after the first pass while the member has to survive
    // for the next render call.
    float c[4] = {color[0], color[1], color[2], color[3]};
    device.applyBlendState(blendingOff());
    for (int32_t k = 0; k < iterations; ++k) {
        pass(device, targetA);
        setUniform(*program, "TexelSize", {tx, 0});
        setUniform(*program, "color", {c[0], c[1], c[2], c[3]});
        device.bindSamplerSet(samplers[k == 0 ? 0 : 2]);
        draw(device);
        c[0] = c[1] = c[2] = 0;
        c[3] = 1;
        pass(device, targetB);
        setUniform(*program, "TexelSize", {0, ty});
        setUniform(*program, "color", {c[0], c[1], c[2], c[3]});
        device.bindSamplerSet(samplers[1]);
        draw(device);
    }
}

// Three iterations become four passes, as (target, set, B): (A, 0, 1), (B, 1, 3), (A, 2, 5), (B,
// 1, 7). Zero or a negative count gives no passes.
std::vector<StreakPass> lightStreakPasses(int32_t iterations)
{
    std::vector<StreakPass> passes;
    if (iterations <= 0)
        return passes;
    const int32_t count = iterations % 2 ? iterations + 1 : iterations;
    float b = 1;
    int32_t input = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i % 2) {
            passes.push_back({true, 1, b});
        } else {
            passes.push_back({false, input, b});
            input = 2;
        }
        b += 2;
    }
    return passes;
}

void LightStreaksEngine::render(const RenderContext& context, const PassSamplers& samplers, int32_t iterations)
{
    Device& device = *context;
    const float texelA[2] = {1.0f / float(targetA->width), 1.0f / float(targetA->height)};
    const float texelB[2] = {1.0f / float(targetB->width), 1.0f / float(targetB->height)};
    BlendState additive;
    additive.enable = true;
    additive.srcColor = BlendFactor::One;
    additive.dstColor = BlendFactor::One;
    additive.targetMask = 1;
    BlendState replacing = additive;
    replacing.enable = false;

    device.bindFramebuffer(targetB);
    // With no iterations the loop is skipped and this opaque black is what B ends up holding.
    device.clearColour(0, {0, 0, 0, 1});
    device.applyBlendState(additive);
    device.useProgram(program);
    setUniform(*program, "TexelSize", {texelB[0], texelB[1]});

    for (const StreakPass& streak : lightStreakPasses(iterations)) {
        const float* texel = streak.intoB ? texelB : texelA;
        pass(device, streak.intoB ? targetB : targetA);
        setUniform(*program, "TexelSize", {texel[0], texel[1]});
        device.bindSamplerSet(samplers[streak.set]);
        // Blending goes off again in each pass, because it is additive on entry and the target's
        // old content would otherwise be added in.
        device.applyBlendState(replacing);
        setUniform(*program, "Direction", {direction1[0], direction1[1]});
        setUniform(*program, "Weights", {weights1[0], weights1[1], weights1[2], weights1[3]});
        setUniform(*program, "B", {streak.b});
        draw(device);
        device.applyBlendState(additive);
        setUniform(*program, "Direction", {direction2[0], direction2[1]});
        setUniform(*program, "Weights", {weights2[0], weights2[1], weights2[2], weights2[3]});
        setUniform(*program, "B", {streak.b});
        draw(device);
    }
    // The loop ends with additive blending on, so it is switched off for whatever draws next.
    device.applyBlendState(replacing);
}
