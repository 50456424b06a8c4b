// Post-processing engines: small objects that draw full-screen passes. A SinglePassEngine
// draws one pass into one framebuffer; a MultiPassEngine alternates between two for
// separable filters (target A takes the horizontal pass, B the vertical one). An engine
// holds its program, targets and quad; the caller passes the sampler sets each time, so
// one engine reads different textures in different passes. What the passes compute is
// the programs' business.
//
// Each family shares one unit quad: the first init of the family creates it, every engine
// holds a reference, and the last engine of the family to be destroyed lets it go.
//
// Multi-pass sampler sets: set 0 is the first input, set 1 reads A's texture, set 2 reads
// B's texture (the previous iteration's result).
#pragma once

#include "render/Buffer.h"
#include "render/Device.h"
#include "render/Framebuffer.h"
#include "render/Program.h"
#include "render/SamplerSet.h"
#include "scene/Object.h"
#include "timeline/Part.h"

#include <array>
#include <cstdint>
#include <vector>

class SinglePassEngine : public Object {
public:
    ~SinglePassEngine() override;

    // Takes both references and the family's quad (creating it on first use); true.
    virtual bool init(const Ref<Program>& program, const Ref<Framebuffer>& target);
    // Drops target and program; the quad stays.
    virtual void release();
    virtual void render(const RenderContext& context, const Ref<SamplerSet>& samplers) = 0;

    Ref<Framebuffer> target;
    Ref<Program> program;
    Ref<VertexBuffer> quad;

protected:
    // Target, program and textures, in that order.
    void begin(Device& device, const Ref<SamplerSet>& samplers) const;
};

// Halves the G-buffer's normals and depth: "HalfTexel" = half a target texel.
class DownSampleEngine : public SinglePassEngine {
public:
    void render(const RenderContext& context, const Ref<SamplerSet>& samplers) override;
};

// Ambient occlusion (and its colour bleeding) at half size; radii in target pixels.
class SSAOEngine : public SinglePassEngine {
public:
    void render(const RenderContext& context, const Ref<SamplerSet>& samplers) override;

    float giRadiusX = 16, giRadiusY = 16;
    float aoRadiusX = 16, aoRadiusY = 16;
};

// A scene's distortion pass: clears its target, then draws with direction and times.
class DistortEngine : public SinglePassEngine {
public:
    void render(const RenderContext& context, const Ref<SamplerSet>& samplers) override;

    float direction[2] = {0, 0};
    float deltaTime = 0;
    float time = 0;
};

using PassSamplers = std::array<Ref<SamplerSet>, 3>;

class MultiPassEngine : public Object {
public:
    ~MultiPassEngine() override;

    virtual bool init(const Ref<Program>& program, const Ref<Framebuffer>& targetA, const Ref<Framebuffer>& targetB);
    virtual void release();
    virtual void render(const RenderContext& context, const PassSamplers& samplers, int32_t iterations) = 0;

    Ref<Framebuffer> targetA;
    Ref<Framebuffer> targetB;
    Ref<Program> program;
    Ref<VertexBuffer> quad;

protected:
    // Binds the target and makes the program current; uniforms and textures follow.
    void pass(Device& device, const Ref<Framebuffer>& target) const;
    void draw(Device& device) const;
};

// Separable blur: per iteration a horizontal pass into A (set 0 first, then set 2) and a
// vertical pass from A into B.
class BlurEngine : public MultiPassEngine {
public:
    void render(const RenderContext& context, const PassSamplers& samplers, int32_t iterations) override;
};

// Like the blur, but the very first pass gets "color" = colour (which picks and weights
// the bright parts); every later pass gets (0, 0, 0, 1).
class GlowEngine : public MultiPassEngine {
public:
    void render(const RenderContext& context, const PassSamplers& samplers, int32_t iterations) override;

    float color[4] = {0.25f, 0.25f, 0.25f, 4.0f};
};

// One streak pass: where it draws, which sampler set it reads and its spacing "B".
struct StreakPass {
    bool intoB;
    int32_t set;
    float b;
};
// An even number of passes (an odd count is rounded up) so the last lands in B:
// A from set 0, B from set 1, A from set 2, B from set 1, ... with B = 1, 3, 5, 7, ...
std::vector<StreakPass> lightStreakPasses(int32_t iterations);

// Light streaks: each pass is the sum of two directional filters, the first replacing
// the target's content and the second added on top. B is cleared first.
class LightStreaksEngine : public MultiPassEngine {
public:
    void render(const RenderContext& context, const PassSamplers& samplers, int32_t iterations) override;

    float direction1[2] = {1, 1};
    float direction2[2] = {-1, 1};
    float weights1[4] = {0.25f, 0.1875f, 0.125f, 0.06f};
    float weights2[4] = {0.25f, 0.1875f, 0.125f, 0.06f};
};
