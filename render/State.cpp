/*
 * Nodes that carry several kinds of state push each onto its own stack in apply and pop the same
 * stacks in restore, so the two calls must be paired.
 */
#include "render/State.h"

GBufferBlendState::GBufferBlendState(const BlendState& state) : BlendStateNode(state)
{
    blend.writeAlpha = false;
    // Bits 0 and 1 set (binary 11), whatever mask the given state had.
    blend.targetMask = 3;
}

void DepthStencilRasterizerStateNode::apply(StateSet& set)
{
    set.pushDepthStencil(depthStencil);
    set.pushRasterizer(rasterizer);
}

void DepthStencilRasterizerStateNode::restore(StateSet& set)
{
    set.popDepthStencil();
    set.popRasterizer();
}

void BlendDepthStencilStateNode::apply(StateSet& set)
{
    set.pushBlend(blend);
    set.pushDepthStencil(depthStencil);
}

void BlendDepthStencilStateNode::restore(StateSet& set)
{
    set.popBlend();
    set.popDepthStencil();
}

void ProgramNode::apply(StateSet& set)
{
    if (pointSize)
        set.beginProgramPointSize();
    // Without a shadow program, a shadow pass falls back to the main one.
    set.pushProgram(set.shadowPass && shadowProgram ? shadowProgram : program);
}

void ProgramNode::restore(StateSet& set)
{
    set.popProgram();
    if (pointSize)
        set.endProgramPointSize();
}
