// Benchmarks of the animation layer: envelope evaluation at increasing times (the way
// worms sample a shape curve once per ring every frame). Goal: at 512 keys the cost
// per evaluation stays within four times the 4-key cost.
#include "anim/Envelope.h"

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

} // namespace

BENCHMARK_MAIN();
