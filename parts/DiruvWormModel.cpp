#include "parts/DiruvWormModel.h"

#include "effects/Perlin.h"

#include <algorithm>
#include <cmath>

namespace {

// An empty channel reads as 0.
float valueAt(const Ref<Envelope>& envelope, float t) { return envelope ? envelope->evaluate(t) : 0.0f; }

// Beat after which shrinking tubes lose length, and how fast (beats of length per beat).
constexpr float shrinkBeat = 250;
constexpr float shrinkRate = 0.5f;
constexpr float shortestShrunk = 1;

} // namespace

WormGrowth wormGrowth(float beat, float start, float end, float fullLength, bool shrink)
{
    WormGrowth growth;
    if (beat < start)
        return growth;
    growth.enabled = true;
    growth.length = beat - start;
    if (shrink && beat > shrinkBeat)
        growth.length = std::max(fullLength - (beat - shrinkBeat) * shrinkRate, shortestShrunk);
    growth.head = std::min(beat, end);
    return growth;
}

float diruvThickness(float t)
{
    // 4/7 as a single-precision constant: one noise period every 1.75 beats.
    return std::fabs(16.0f * Perlin::instance().noise1(t * 0.5714285969734192f)) + 1.0f;
}

Vec3 DiruvWormModel::EnvelopeFunctor::evaluate(float time, float& thickness)
{
    thickness = diruvThickness(time);
    return {valueAt(x, time), valueAt(y, time), valueAt(z, time)};
}

DiruvWormModel::DiruvWormModel(const ChannelArray& channels, float thickness)
{
    const Ref<Envelope>& x = channels[Channel::PositionX];
    if (x && x->keyCount() > 0) {
        startBeat = x->firstKey()->time;
        endBeat = x->lastKey()->time;
    }
    worm = new Worm;
    worm->profileScale = thickness > 0.0001f ? thickness : 0.0001f;
    worm->setFunctor(std::make_unique<EnvelopeFunctor>(channels));
    worm->sides = 9;
    worm->segmentsPerUnit = 8;
    worm->uRepeat = 1;
    worm->vRepeat = 128;
    fullLength = endBeat - startBeat;
    worm->init(fullLength);
    worm->update(fullLength, endBeat);
}

void DiruvWormModel::postUpdate(float beat)
{
    const WormGrowth growth = wormGrowth(beat, startBeat, endBeat, fullLength, shrink);
    enabled = growth.enabled ? 1 : 0;
    if (growth.enabled)
        worm->update(growth.length, growth.head);
}

void DiruvWormModel::draw(const Ref<Device>& device, float)
{
    worm->draw(device);
}
