/*
 * Keeps a stack for each kind of state and, after a push or pop, sends the new top, if there is
 * one, to the device. reset lays down one default record for blending, depth-stencil and
 * rasterizer, so balanced pops end on that record, while the sampler and program stacks start
 * empty. Rasterizer records take a path of their own, because the walk's polygon offset and
 * point-size count are merged in just before sending.
 */
#include "render/StateSet.h"

#include <cassert>

namespace {

template <class T, class Arg>
void push(std::vector<T>& stack, const T& value, Device& device, void (Device::*apply)(Arg))
{
    stack.push_back(value);
    (device.*apply)(stack.back());
}

// Pops are paired with pushes by the scene walk; an unpaired one is ignored rather than
// corrupting the stack.
template <class T, class Arg>
void pop(std::vector<T>& stack, Device& device, void (Device::*apply)(Arg))
{
    assert(!stack.empty() && "pop without a matching push");
    // Asserts vanish in builds with NDEBUG, so the empty case needs its own test.
    if (stack.empty())
        return;
    stack.pop_back();
    if (!stack.empty())
        (device.*apply)(stack.back());
}

} // namespace

DepthStencilState StateSet::defaultDepthStencil()
{
    DepthStencilState state;
    state.depthTest = true;
    state.depthFunc = CompareFunc::LessEqual;
    return state;
}

void StateSet::reset()
{
    // The device is not called here: a default record reaches it when a pop uncovers that record.
    blendStack.assign(1, BlendState{});
    depthStencilStack.assign(1, defaultDepthStencil());
    rasterizerStack.assign(1, RasterizerState{});
    samplerStack.clear();
    programStack.clear();
    shadowPass = false;
    polygonOffset = PolygonOffset{};
    pointSizeScopes = 0;
}

RasterizerState StateSet::scoped(const RasterizerState& state) const
{
    RasterizerState applied = state;
    applied.polygonOffset = polygonOffset;
    applied.programPointSize = pointSizeScopes > 0;
    return applied;
}

void StateSet::pushBlend(const BlendState& state)
{
    push(blendStack, state, *device, &Device::applyBlendState);
}

void StateSet::popBlend()
{
    pop(blendStack, *device, &Device::applyBlendState);
}

void StateSet::pushDepthStencil(const DepthStencilState& state)
{
    push(depthStencilStack, state, *device, &Device::applyDepthStencilState);
}

void StateSet::popDepthStencil()
{
    pop(depthStencilStack, *device, &Device::applyDepthStencilState);
}

void StateSet::pushRasterizer(const RasterizerState& state)
{
    // The record is stored without the walk's settings, so a later pop merges in the values that
    // hold at that time.
    rasterizerStack.push_back(state);
    device->applyRasterizerState(scoped(state));
}

void StateSet::popRasterizer()
{
    assert(!rasterizerStack.empty() && "pop without a matching push");
    if (rasterizerStack.empty())
        return;
    rasterizerStack.pop_back();
    if (!rasterizerStack.empty())
        device->applyRasterizerState(scoped(rasterizerStack.back()));
}

void StateSet::beginProgramPointSize()
{
    // Going from 0 to 1 to 2 nested scopes sends the switch once, at the first step; on the way
    // back it is sent at 1 to 0.
    if (pointSizeScopes++ == 0)
        device->setProgramPointSize(true);
}

void StateSet::endProgramPointSize()
{
    if (pointSizeScopes > 0 && --pointSizeScopes == 0)
        device->setProgramPointSize(false);
}

void StateSet::pushSamplerSet(const Ref<SamplerSet>& samplers)
{
    push(samplerStack, samplers, *device, &Device::bindSamplerSet);
}

void StateSet::popSamplerSet()
{
    pop(samplerStack, *device, &Device::bindSamplerSet);
}

void StateSet::pushProgram(const Ref<Program>& program)
{
    push(programStack, program, *device, &Device::useProgram);
}

void StateSet::popProgram()
{
    pop(programStack, *device, &Device::useProgram);
}

Ref<Program> StateSet::currentProgram() const
{
    // An empty stack has no back element to read.
    return programStack.empty() ? Ref<Program>() : programStack.back();
}
