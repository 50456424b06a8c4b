// State nodes: scene-graph nodes (kind State) that scope render state to their subtree.
// The scene walk calls apply on the way in, which pushes the node's state onto the
// walk's StateSet, and restore on the way out, which pops it so the state below takes
// effect again. The concrete nodes cover blending, depth-stencil, rasterizer, textures
// and programs; other layers derive their own the same way.
#pragma once

#include "render/RenderStates.h"
#include "render/SamplerSet.h"
#include "render/StateSet.h"
#include "scene/Node.h"

class State : public Node {
public:
    State() : Node(NodeKind::State) {}

    virtual void apply(StateSet& set) = 0;
    virtual void restore(StateSet& set) = 0;
};

class BlendStateNode : public State {
public:
    explicit BlendStateNode(const BlendState& state) : blend(state) {}
    void apply(StateSet& set) override { set.pushBlend(blend); }
    void restore(StateSet& set) override { set.popBlend(); }

    BlendState blend;
};

// The state over geometry drawn into the G-buffer: blending only on draw buffers 0 and 1,
// and alpha never written (it carries data there, not coverage).
class GBufferBlendState : public BlendStateNode {
public:
    explicit GBufferBlendState(const BlendState& state);
};

class RasterizerStateNode : public State {
public:
    explicit RasterizerStateNode(const RasterizerState& state) : rasterizer(state) {}
    void apply(StateSet& set) override { set.pushRasterizer(rasterizer); }
    void restore(StateSet& set) override { set.popRasterizer(); }

    RasterizerState rasterizer;
};

class DepthStencilRasterizerStateNode : public State {
public:
    DepthStencilRasterizerStateNode(const DepthStencilState& depth, const RasterizerState& raster)
        : depthStencil(depth), rasterizer(raster)
    {
    }
    void apply(StateSet& set) override;
    void restore(StateSet& set) override;

    DepthStencilState depthStencil;
    RasterizerState rasterizer;
};

class BlendDepthStencilStateNode : public State {
public:
    BlendDepthStencilStateNode(const BlendState& blendState, const DepthStencilState& depth)
        : blend(blendState), depthStencil(depth)
    {
    }
    void apply(StateSet& set) override;
    void restore(StateSet& set) override;

    BlendState blend;
    DepthStencilState depthStencil;
};

class SamplerSetNode : public State {
public:
    explicit SamplerSetNode(const Ref<SamplerSet>& set) : samplers(set) {}
    void apply(StateSet& set) override { set.pushSamplerSet(samplers); }
    void restore(StateSet& set) override { set.popSamplerSet(); }

    Ref<SamplerSet> samplers;
};

// The program a subtree draws with. With a shadow program, shadow passes draw the
// subtree with that one instead. With pointSize, shaders set the point size of what the
// subtree draws (the GL switch is on for the subtree only).
class ProgramNode : public State {
public:
    ProgramNode(const Ref<Program>& mainProgram, bool programPointSize)
        : program(mainProgram), pointSize(programPointSize)
    {
    }
    ProgramNode(const Ref<Program>& mainProgram, const Ref<Program>& shadow)
        : program(mainProgram), shadowProgram(shadow)
    {
    }
    void apply(StateSet& set) override;
    void restore(StateSet& set) override;

    Ref<Program> program;
    Ref<Program> shadowProgram; // may be none
    bool pointSize = false;
};
