// Benchmarks of the effects:
// - one particle step per 1,000 particles with each operator mix, the emitter moving,
//   ageing and re-emitting as the show's emitters do. Goal: under 20 us with every
//   operator;
// - rebuilding the heaviest worms of the show into memory (24 sides at 9 rings per beat
//   and 12 sides at 36 rings per beat, both over 100 beats, sampling three envelopes).
//   Goal: under 1 ms;
// - a particle cloud at the show's capacity: spawning from a full capture, and one
//   update step (no goal; reported for llvmpipe).
#include "anim/Envelope.h"
#include "assets/ResourceRegistry.h"
#include "effects/ParticleCloud.h"
#include "effects/Particles.h"
#include "effects/Random.h"
#include "effects/VectorMath.h"
#include "effects/WormGeometry.h"
#include "platform/HiddenGLWindow.h"
#include "render/GL.h"
#include "tests/effects/CloudPrograms.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The show's common emitter pattern: move, age, clear the force, re-emit the dead up to
// a per-step cap.
class FountainEmitter : public Emitter {
public:
    FountainEmitter()
    {
        lifeBase = 1;
        durationBase = 2, durationSpread = 1;
        sizeBase = 0.1f, sizeSpread = 0.05f;
    }
    Particle& emit(Particle& p) override
    {
        initParticle(p);
        p.velocity = {randomSigned(state), 4 + randomSigned(state), randomSigned(state)};
        return p;
    }
    void update(ParticleArray& particles, float dt) override
    {
        int reborn = 0;
        for (Particle& p : particles) {
            p.position += p.velocity * dt;
            p.life -= p.lifeDecay * dt;
            p.force = {};
            if (p.life <= 0 && reborn < 64) {
                emit(p);
                ++reborn;
            }
        }
    }

private:
    uint32_t state = 1;
};

enum Mix { NoOperators, ForceOnly, Plane, Sphere, Every };

void BM_ParticleStep(benchmark::State& state)
{
    ParticleSimulation simulation;
    simulation.setEmitter(std::make_unique<FountainEmitter>());
    Mix mix = static_cast<Mix>(state.range(0));
    if (mix == ForceOnly || mix == Every) {
        simulation.addOperator(std::make_unique<Force>(Vec3{0, -1, 0}, 9.8f));
        simulation.addOperator(std::make_unique<ForceToVelocity>());
    }
    if (mix == Plane || mix == Every)
        simulation.addOperator(std::make_unique<ReflectionPlane>(Vec3{0, 1, 0}, Vec3{0, -0.5f, 0}, 10.0f));
    if (mix == Sphere || mix == Every)
        simulation.addOperator(std::make_unique<ReflectionSphere>(Vec3{0, 1, 0}, 0.75f, 2.0f));
    simulation.populate(1000);
    std::vector<float> stream(1000 * particleVertexFloats);
    float beat = 0;
    for (auto _ : state) {
        beat += 1.0f / 60.0f;
        simulation.advance(beat);
        simulation.writeVertices(stream.data());
        benchmark::DoNotOptimize(stream.data());
    }
    static const char* const names[] = {"no operators", "force", "plane", "sphere", "every operator"};
    state.SetLabel(names[mix]);
}
BENCHMARK(BM_ParticleStep)->DenseRange(NoOperators, Every)->Unit(benchmark::kMicrosecond);

// A path of one TCB key per beat, like a scene file's.
Ref<Envelope> pathChannel(int keys, float scale)
{
    Ref<Envelope> envelope(new Envelope);
    for (int i = 0; i < keys; ++i) {
        auto key = std::make_unique<EnvelopeKey>();
        key->time = float(i);
        key->value = scale * float((i * 7919) % 13);
        key->shape = SpanShape::TCB;
        envelope->addKey(std::move(key));
    }
    return envelope;
}

class ChannelFunctor : public WormFunctor {
public:
    explicit ChannelFunctor(int keys) : x(pathChannel(keys, 1)), y(pathChannel(keys, 0.5f)), z(pathChannel(keys, -1)) {}
    Vec3 evaluate(float time, float& thickness) override
    {
        thickness = 1;
        return {x->evaluate(time), y->evaluate(time), z->evaluate(time)};
    }

private:
    Ref<Envelope> x, y, z;
};

void BM_WormRebuild(benchmark::State& state)
{
    WormGeometry worm;
    worm.sides = static_cast<int32_t>(state.range(0));
    worm.segmentsPerUnit = static_cast<int32_t>(state.range(1));
    worm.setFunctor(std::make_unique<ChannelFunctor>(101));
    worm.prepare(100.0f);
    std::vector<WormVertex> vertices(static_cast<size_t>(worm.vertexCapacity()));
    std::vector<uint32_t> indices(static_cast<size_t>(worm.indexCapacity()));
    int32_t elementSize = worm.indexElementSize();
    for (auto _ : state) {
        float length = 100.0f;
        int32_t n = worm.ringCount(length);
        worm.writeVertices(vertices.data(), n, length, 100.0f);
        worm.writeIndices(indices.data(), elementSize, n);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_WormRebuild)->Args({24, 9})->Args({12, 36})->Unit(benchmark::kMicrosecond);

// Particle clouds at the show's capacity (768 x 512 = 393,216) on whatever GL the
// offscreen driver gives (llvmpipe on the machines here): a full capture turned into
// particles, and one update pass over all of them, each waited for through the count.
struct CloudBench {
    CloudBench()
    {
        device = new Device;
        target = new Framebuffer;
        target->width = 768;
        target->height = 512;
        Ref<Texture2D> positions(new Texture2D);
        positions->create(768, 512, TextureFormat::RGBA32F);
        Ref<RenderBuffer> depth(new RenderBuffer);
        depth->create(768, 512, TextureFormat::Depth24);
        target->attach(0, positions);
        target->attach(4, depth);
        target->build();

        using namespace cloudPrograms;
        ProgramRegistry::instance().add("copy_tex_to_vbo", program(copyVertex, "", keepCovered, true));
        capture = program(captureVertex, captureFragment, "", false);
        update = program(updateVertex, "", keepCovered, true);
        cloud = new ParticleCloud;
        cloud->init(target, positions, nullptr);

        quad = new VertexBuffer;
        quad->stride = 12;
        quad->addAttribute(0, VertexSemantic::Position, 3);
        const float corners[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
        quad->create();
        quad->bind();
        quad->setData(BufferUsage::StaticDraw, sizeof corners, corners);
        quad->unbind();
    }
    ~CloudBench()
    {
        device->reset();
        device->bindWindowFramebuffer(64, 64);
        ProgramRegistry::destroyInstance();
    }

    static Ref<Program> program(const char* vertex, const char* fragment, const char* geometry, bool feedback)
    {
        auto stage = [](ShaderType type, const char* body) {
            Ref<Shader> shader(new Shader(type));
            shader->source = std::string("#version 330 core\n") + body;
            return shader;
        };
        Ref<Program> p(new Program);
        p->vertexShader = stage(ShaderType::Vertex, vertex);
        if (*fragment)
            p->fragmentShader = stage(ShaderType::Fragment, fragment);
        if (*geometry)
            p->geometryShader = stage(ShaderType::Geometry, geometry);
        const char* varyings[] = {"gl_Position"};
        feedback ? p->link(1, varyings, Program::Separate) : p->link();
        return p;
    }

    int32_t spawn()
    {
        cloud->beginCapture(device);
        device->useProgram(capture);
        device->bindVertexBuffer(quad);
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        cloud->spawnFromCapture(64, 64);
        return cloud->liveCount();
    }

    Ref<Device> device;
    Ref<Framebuffer> target;
    Ref<Program> capture, update;
    Ref<ParticleCloud> cloud;
    Ref<VertexBuffer> quad;
};

CloudBench* cloudBench = nullptr;

void BM_CloudSpawn(benchmark::State& state)
{
    if (!cloudBench) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(cloudBench->spawn());
    state.counters["particles"] = cloudBench->cloud->liveCount();
}
BENCHMARK(BM_CloudSpawn)->Unit(benchmark::kMillisecond);

void BM_CloudStep(benchmark::State& state)
{
    if (!cloudBench) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    cloudBench->spawn();
    for (auto _ : state) {
        cloudBench->cloud->step(cloudBench->update, 1.0f / 60.0f, {0, 0.1f, 0});
        benchmark::DoNotOptimize(cloudBench->cloud->liveCount());
    }
    state.counters["particles"] = cloudBench->cloud->liveCount();
}
BENCHMARK(BM_CloudStep)->Unit(benchmark::kMillisecond);

} // namespace

// The CPU benchmarks always run; the cloud ones need a GL 3.3 context from SDL's
// offscreen driver and are skipped without one.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HiddenGLWindow window("effects bench", 64, 64);
    if (window.ready())
        cloudBench = new CloudBench;
    else
        std::fprintf(stderr, "effects_bench: no GL 3.3 context (%s); the cloud benchmarks are skipped\n",
                     window.error.c_str());
    benchmark::RunSpecifiedBenchmarks();
    delete cloudBench;
    benchmark::Shutdown();
    return 0;
}
