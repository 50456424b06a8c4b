// Benchmarks of the animation layer:
// - envelope evaluation at increasing times (the way worms sample a shape curve once per
//   ring every frame). Goal: at 512 keys the cost per evaluation stays within four times
//   the 4-key cost;
// - a full update walk of a 2,000-node tree whose nodes all carry controllers fed from
//   animated channels. Goal: under 1 ms.
#include "anim/Controllers.h"
#include "anim/Envelope.h"
#include "scene/Group.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

Ref<Envelope> tcbEnvelope(int keys)
{
    Ref<Envelope> envelope(new Envelope);
    for (int i = 0; i < keys; ++i) {
        auto key = std::make_unique<EnvelopeKey>();
        key->time = float(i);
        key->value = float((i * 7919) % 13) - 6;
        key->shape = SpanShape::TCB;
        key->tension = 0.2f;
        envelope->addKey(std::move(key));
    }
    return envelope;
}

// One frame's worth of rings sweeps the whole key range; the next frame starts over.
void envelopeIncreasingTimes(benchmark::State& state)
{
    const int keys = int(state.range(0));
    const Ref<Envelope> envelope = tcbEnvelope(keys);
    constexpr int ringsPerFrame = 1024;
    const float step = float(keys - 1) / ringsPerFrame;
    int ring = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(envelope->evaluate(float(ring) * step));
        if (++ring == ringsPerFrame)
            ring = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(envelopeIncreasingTimes)->Arg(4)->Arg(64)->Arg(512);

// Channels as a scene file gives them: eight keys per channel over 64 beats.
ChannelArray animatedChannels(int seed)
{
    ChannelArray channels;
    for (int n = 0; n < Channel::Count; ++n) {
        Ref<Envelope> envelope(new Envelope);
        for (int k = 0; k < 8; ++k) {
            auto key = std::make_unique<EnvelopeKey>();
            key->time = float(k * 8);
            key->value = float((seed * 31 + n * 7 + k * 3) % 11) * 0.1f + (n >= Channel::ScaleX ? 1 : 0);
            key->shape = SpanShape::TCB;
            envelope->addKey(std::move(key));
        }
        channels[n] = envelope;
    }
    return channels;
}

// 2,000 nodes: 40 top-level groups, each a chain of 49 descendants three levels deep.
Ref<Scene> animatedScene(int nodes)
{
    Ref<Scene> scene(new Scene);
    Ref<Node> previousTop;
    int made = 0;
    while (made < nodes) {
        Ref<Node> top(new Group);
        (previousTop ? previousTop->nextSibling : scene->root) = top;
        previousTop = top;
        std::vector<Ref<Node>> level{top};
        for (int i = 0; i < 49 && ++made < nodes; ++i) {
            Ref<Node> node(new Group);
            const Ref<Node>& parent = level[size_t(i) % level.size()];
            node->setParent(parent);
            node->nextSibling = parent->firstChild;
            parent->firstChild = node;
            if (level.size() < 3)
                level.push_back(node);
        }
        ++made;
    }
    int seed = 0;
    for (Node* top = scene->root.get(); top; top = top->nextSibling.get()) {
        std::vector<Node*> stack{top};
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            node->transform.flags = TransformFlag::Translation | TransformFlag::Rotation | TransformFlag::Scale;
            node->addController(new PositionRotationScaleController(animatedChannels(seed++)));
            for (Node* child = node->firstChild.get(); child; child = child->nextSibling.get())
                stack.push_back(child);
        }
    }
    return scene;
}

void sceneUpdateWalk(benchmark::State& state)
{
    const Ref<Scene> scene = animatedScene(int(state.range(0)));
    float beat = 0;
    for (auto _ : state) {
        scene->update(beat);
        beat = beat < 64 ? beat + 0.05f : 0;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(sceneUpdateWalk)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
