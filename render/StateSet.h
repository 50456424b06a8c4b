// StateSet: the stacks that scope render state during a scene walk, one per renderer.
// Pushing applies the new top through the device at once; popping re-applies what lies
// below. The state nodes (State.h) push on the way into a subtree and pop on the way
// out. Deciding what to push is the nodes' business; talking to GL the device's.
#pragma once

#include "render/Device.h"
#include "render/Program.h"
#include "render/RenderStates.h"
#include "render/SamplerSet.h"
#include "scene/Object.h"

#include <vector>

class StateSet : public Object {
public:
    // Empties every stack, then pushes the default blend, depth-stencil and rasterizer
    // records without applying them; shadowPass false, no polygon offset, no point-size
    // scope open. The device's own per-frame defaults differ in one point: depth testing
    // is on here (LessEqual).
    void reset();

    void pushBlend(const BlendState& state);
    void popBlend();
    void pushDepthStencil(const DepthStencilState& state);
    void popDepthStencil();
    void pushRasterizer(const RasterizerState& state);
    void popRasterizer();
    // Scopes in which shaders set the point size, around the subtree of a program node
    // that asks for it; they nest. Only that one rasterizer setting changes.
    void beginProgramPointSize();
    void endProgramPointSize();
    // When the sampler or program stack runs empty nothing is re-bound: the popped set or
    // program stays bound on the device.
    void pushSamplerSet(const Ref<SamplerSet>& samplers);
    void popSamplerSet();
    void pushProgram(const Ref<Program>& program);
    void popProgram();

    // The program drawables draw with; none while the program stack is empty.
    Ref<Program> currentProgram() const;

    static DepthStencilState defaultDepthStencil();

    Ref<Device> device; // assigned by the owner before use
    std::vector<BlendState> blendStack;
    std::vector<DepthStencilState> depthStencilStack;
    std::vector<RasterizerState> rasterizerStack;
    std::vector<Ref<SamplerSet>> samplerStack;
    std::vector<Ref<Program>> programStack;
    bool shadowPass = false; // a shadow map is being drawn: ProgramNodes pick their shadow program
    // The depth bias of the whole walk, set by the owner after reset (the shadow maps).
    PolygonOffset polygonOffset;

private:
    // A rasterizer record as the walk applies it: with the walk's polygon offset and the
    // point-size scope, which hold over every record pushed inside them.
    RasterizerState scoped(const RasterizerState& state) const;

    int32_t pointSizeScopes = 0;
};
