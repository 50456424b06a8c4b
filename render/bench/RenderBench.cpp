// Benchmarks of the render device, run without a GPU: the GL table holds counting
// stand-ins, so what is measured is the device's own work and the calls it decides to
// make. Goals: on a synthetic scene walk of a few thousand state changes the device
// issues at most 30 % of the fixed-function calls a mirror-less implementation issues
// (counters device_calls, naive_calls, ratio), and a redundant state change costs
// under 50 ns (the redundant* benchmarks, time per change).
#include "render/Device.h"
#include "render/GLTables.h"
#include "render/GLTrace.h"
#include "render/StateSet.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// ---------------------------------------------------------------- the synthetic frame

// A scene walk's state nodes as the G-buffer pass meets them: one blend state over the
// whole scene; per material group a depth-stencil-rasterizer node (every third group
// double-sided); per object a blend node (mostly the scene's own record, every fourth
// additive) and for every fourth object a rasterizer node as particle-like objects have.
struct ObjectNode {
    BlendState blend;
    bool hasRasterizer = false;
    RasterizerState rasterizer;
};

struct GroupNode {
    DepthStencilState depth;
    RasterizerState rasterizer;
    std::vector<ObjectNode> objects;
};

struct Frame {
    BlendState sceneBlend;
    std::vector<GroupNode> groups;
};

Frame makeFrame(int groupCount, int objectsPerGroup)
{
    Frame frame;
    frame.sceneBlend = BlendState::preset(BlendPreset::AlphaOver);
    frame.sceneBlend.targetMask = 3;
    frame.sceneBlend.writeAlpha = false;
    for (int g = 0; g < groupCount; ++g) {
        GroupNode group;
        group.depth = StateSet::defaultDepthStencil();
        group.rasterizer.cull = g % 3 != 0;
        for (int o = 0; o < objectsPerGroup; ++o) {
            ObjectNode object;
            object.blend = o % 4 == 3 ? BlendState::preset(BlendPreset::Add) : frame.sceneBlend;
            object.hasRasterizer = o % 4 == 1;
            object.rasterizer = group.rasterizer;
            object.rasterizer.pointSize = 2.0f;
            group.objects.push_back(object);
        }
        frame.groups.push_back(group);
    }
    return frame;
}

// Walks the frame the way the scene traversal applies and restores state nodes.
template <class Sink>
void walk(const Frame& frame, Sink& sink)
{
    sink.pushBlend(frame.sceneBlend);
    for (const GroupNode& group : frame.groups) {
        sink.pushDepthStencil(group.depth);
        sink.pushRasterizer(group.rasterizer);
        for (const ObjectNode& object : group.objects) {
            sink.pushBlend(object.blend);
            if (object.hasRasterizer) {
                sink.pushRasterizer(object.rasterizer);
                sink.popRasterizer();
            }
            sink.popBlend();
        }
        sink.popDepthStencil();
        sink.popRasterizer();
    }
    sink.popBlend();
}

// The device through a state set, as the renderers use it.
struct DeviceSink {
    Ref<StateSet> set{new StateSet};
    explicit DeviceSink(const Ref<Device>& device) { set->device = device; }
    void begin()
    {
        set->device->reset();
        set->reset();
    }
    void pushBlend(const BlendState& s) { set->pushBlend(s); }
    void popBlend() { set->popBlend(); }
    void pushDepthStencil(const DepthStencilState& s) { set->pushDepthStencil(s); }
    void popDepthStencil() { set->popDepthStencil(); }
    void pushRasterizer(const RasterizerState& s) { set->pushRasterizer(s); }
    void popRasterizer() { set->popRasterizer(); }
};

void setEnabled(GLenum capability, bool on)
{
    if (on)
        gl.Enable(capability);
    else
        gl.Disable(capability);
}

// The same stacks with no mirror: every apply sends everything its record describes.
struct NaiveSink {
    std::vector<BlendState> blends;
    std::vector<DepthStencilState> depths;
    std::vector<RasterizerState> rasterizers;

    void begin()
    {
        blends.assign(1, BlendState{});
        depths.assign(1, StateSet::defaultDepthStencil());
        rasterizers.assign(1, RasterizerState{});
    }
    static void apply(const BlendState& s)
    {
        for (GLuint i = 0; i < 4; ++i) {
            if (s.targetMask & (1u << i))
                gl.Enablei(GL_BLEND, i);
            else
                gl.Disablei(GL_BLEND, i);
        }
        setEnabled(GL_BLEND, s.enable);
        if (s.enable) {
            gl.BlendFuncSeparate(toGL(s.srcColor), toGL(s.dstColor), toGL(s.srcAlpha), toGL(s.dstAlpha));
            gl.BlendEquation(toGL(s.op));
        }
        gl.ColorMask(s.writeRed, s.writeGreen, s.writeBlue, s.writeAlpha);
    }
    static void apply(const DepthStencilState& s)
    {
        setEnabled(GL_DEPTH_TEST, s.depthTest);
        if (s.depthTest)
            gl.DepthFunc(toGL(s.depthFunc));
        gl.DepthMask(s.depthWrite);
        setEnabled(GL_DEPTH_CLAMP, s.depthClamp);
        setEnabled(GL_STENCIL_TEST, s.stencilTest);
        if (s.stencilTest) {
            gl.StencilOp(toGL(s.stencilFail), toGL(s.depthFail), toGL(s.depthPass));
            gl.StencilMask(s.stencilMask);
            gl.StencilFunc(toGL(s.stencilFunc), s.stencilRef, s.stencilMask);
        }
    }
    static void apply(const RasterizerState& s)
    {
        setEnabled(GL_CULL_FACE, s.cull);
        gl.FrontFace(toGL(s.frontFace));
        gl.CullFace(toGL(s.cullFace));
        setEnabled(GL_SCISSOR_TEST, s.scissor);
        gl.PointSize(s.pointSize);
        gl.LineWidth(s.lineWidth);
        gl.ClampColor(GL_CLAMP_FRAGMENT_COLOR, s.clampFragmentColor);
        gl.ClampColor(GL_CLAMP_VERTEX_COLOR, s.clampVertexColor);
        gl.ClampColor(GL_CLAMP_READ_COLOR, s.clampReadColor);
    }
    template <class T>
    static void push(std::vector<T>& stack, const T& s)
    {
        stack.push_back(s);
        apply(s);
    }
    template <class T>
    static void pop(std::vector<T>& stack)
    {
        stack.pop_back();
        if (!stack.empty())
            apply(stack.back());
    }
    void pushBlend(const BlendState& s) { push(blends, s); }
    void popBlend() { pop(blends); }
    void pushDepthStencil(const DepthStencilState& s) { push(depths, s); }
    void popDepthStencil() { pop(depths); }
    void pushRasterizer(const RasterizerState& s) { push(rasterizers, s); }
    void popRasterizer() { pop(rasterizers); }
};

// State changes of one walk: every push applies one record, every pop re-applies one.
size_t stateChanges(const Frame& frame)
{
    size_t changes = 2;
    for (const GroupNode& group : frame.groups) {
        changes += 4;
        for (const ObjectNode& object : group.objects)
            changes += object.hasRasterizer ? 4 : 2;
    }
    return changes;
}

template <class Sink>
size_t callsOfOneWalk(const Frame& frame, Sink& sink)
{
    sink.begin();
    const size_t before = GLTrace::active->count;
    walk(frame, sink);
    return GLTrace::active->count - before;
}

const Frame& sceneFrame()
{
    static const Frame frame = makeFrame(64, 12);
    return frame;
}

void sceneWalk(benchmark::State& state)
{
    GLTrace counter(GLTrace::Mode::Count);
    const Frame& frame = sceneFrame();
    Ref<Device> device(new Device);
    DeviceSink deviceSink(device);
    NaiveSink naiveSink;
    const double deviceCalls = double(callsOfOneWalk(frame, deviceSink));
    const double naiveCalls = double(callsOfOneWalk(frame, naiveSink));
    for (auto _ : state) {
        deviceSink.begin();
        walk(frame, deviceSink);
    }
    const double changes = double(stateChanges(frame));
    state.counters["state_changes"] = changes;
    state.counters["device_calls"] = deviceCalls;
    state.counters["naive_calls"] = naiveCalls;
    state.counters["ratio"] = deviceCalls / naiveCalls;
    state.counters["ns_per_change"] = benchmark::Counter(
        double(state.iterations()) * changes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(sceneWalk);

// The same walk without the mirror, for the time comparison.
void sceneWalkNaive(benchmark::State& state)
{
    GLTrace counter(GLTrace::Mode::Count);
    const Frame& frame = sceneFrame();
    NaiveSink sink;
    for (auto _ : state) {
        sink.begin();
        walk(frame, sink);
    }
}
BENCHMARK(sceneWalkNaive);

// A change that changes nothing: the cost of the comparison alone.
template <class Record, void (Device::*apply)(const Record&)>
void redundant(benchmark::State& state, const Record& record)
{
    GLTrace counter(GLTrace::Mode::Count);
    Ref<Device> device(new Device);
    (device.get()->*apply)(record);
    const size_t before = counter.count;
    for (auto _ : state) {
        (device.get()->*apply)(record);
        benchmark::ClobberMemory();
    }
    state.counters["gl_calls"] = double(counter.count - before);
}

void redundantBlend(benchmark::State& state)
{
    redundant<BlendState, &Device::applyBlendState>(state, BlendState::preset(BlendPreset::AlphaOver));
}
BENCHMARK(redundantBlend);

void redundantDepthStencil(benchmark::State& state)
{
    DepthStencilState stencilled = StateSet::defaultDepthStencil();
    stencilled.stencilTest = true;
    stencilled.stencilFunc = CompareFunc::Equal;
    redundant<DepthStencilState, &Device::applyDepthStencilState>(state, stencilled);
}
BENCHMARK(redundantDepthStencil);

void redundantRasterizer(benchmark::State& state)
{
    redundant<RasterizerState, &Device::applyRasterizerState>(state, RasterizerState{});
}
BENCHMARK(redundantRasterizer);

} // namespace

BENCHMARK_MAIN();
