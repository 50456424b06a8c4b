/*
 * Computes shapes, motion and particle births from the beat. One noise-driven swell sets both the
 * tubes' thickness and the spirals' radius, and the stream emitter repeats the spiral's formula at
 * its current beat, so tube, spiral and stream line up only while these formulas agree. The
 * controllers work from the beat alone and keep nothing between calls, whereas the emitters
 * advance a random state with every birth. A stream's currentBeat has to be set before its update,
 * because both the birth position and the respawn test read it.
 */
#include "parts/DavovEffects.h"

#include "anim/SceneItem.h"
#include "content/show/Show.h"
#include "effects/Random.h"
#include "effects/VectorMath.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {


// The pulse's period starts on the scene's first beat; after beat 496 it stops.
constexpr float pulseOrigin = davovRange.start;
constexpr float pulsePeriod = 4;
constexpr float pulseEnd = 496;
constexpr float restingFieldOfView = 45;

// The lights' fade.
constexpr float fadeStart = 528;
constexpr float fadeBeats = 24;

// What the emitters reset every step: new particles live 64 beats at size 0.35, which
// they lose over 68 beats.
constexpr float streamDuration = 64;
constexpr float streamSize = 0.35f;
// A particle that starts at 0.35 still has about 0.02 left after 64 beats, so its age runs out
// before its size.
constexpr float shrinkPerBeat = 0.005147058982402086f;
constexpr int32_t streamReemitsPerStep = 6;
constexpr int32_t rainReemitsPerStep = 9;

// The starting population is made with negative sizes, so nothing shows until the
// streams have replaced it step by step.
void startWithHiddenPopulation(Emitter& emitter)
{
    emitter.respawn = true;
    emitter.setBase({0, 0, 1, 0, 1, 0, -0.5f, 0.05f});
}

// Has to run before the step: particles reborn with the starting population's negative size would
// stay hidden and be picked for respawn again.
void setStreamBase(Emitter& emitter)
{
    emitter.durationBase = streamDuration;
    emitter.sizeBase = streamSize;
}

// The Stepped key makes the value jump to 1 at 1.5 instead of ramping up from the 0 at 0.5.
Ref<Envelope> pulseEnvelope()
{
    return keyedEnvelope({{0, 1, SpanShape::Linear}, {0.5f, 0, SpanShape::Linear}, {1.5f, 1, SpanShape::Stepped},
                          {2, 0, SpanShape::Linear}, {4, 0, SpanShape::Linear}});
}

} // namespace

float davovTubeSwell(float t)
{
    return std::fabs(8.0f * pathNoise(t)) + 1.0f;
}

// The offset (c + s, c - s) * r has length r times the square root of 2, so 0.75 puts the spiral
// at about 1.06 times the swell. A swell of 3 gives r = 2.25 and a distance of about 3.18.
float davovSpiralRadius(float t)
{
    return davovTubeSwell(t) * 0.75f;
}

Vec3 davovSpiralPoint(const Vec3& onPath, float t)
{
    // At t = 0 the offset in x and z is (r, r), at t = 0.25 it is (r, -r); y stays on the path.
    const float c = std::cos(twoPi * t), s = std::sin(twoPi * t);
    const float r = davovSpiralRadius(t);
    return {onPath.x + (c + s) * r, onPath.y, onPath.z + (c - s) * r};
}

Vec3 DavovWormModel::EnvelopeFunctor::evaluate(float time, float& thickness)
{
    thickness = davovTubeSwell(time);
    return point(time);
}

DavovWormModel::DavovWormModel(const ChannelArray& channels, float thickness)
    : PathTube(channels, std::make_unique<EnvelopeFunctor>(channels), WormSettings{24, 9, 1, 1, thickness})
{
}

Vec3 DavovSpiralModel::EnvelopeFunctor::evaluate(float time, float& thickness)
{
    // The swell already went into the distance from the path, so the spiral's own thickness stays
    // constant.
    thickness = 1;
    return davovSpiralPoint(point(time), time);
}

DavovSpiralModel::DavovSpiralModel(const ChannelArray& channels, float thickness)
    : PathTube(channels, std::make_unique<EnvelopeFunctor>(channels), WormSettings{12, 36, 1, 1, thickness})
{
}

DavovFOVController::DavovFOVController() : pulse(pulseEnvelope()) {}

float DavovFOVController::fieldOfView(float beat) const
{
    if (beat > pulseEnd)
        return restingFieldOfView;
    const float a = beat - pulseOrigin;
    // floor keeps the phase in [0, 4): beat 409.5 gives a = 9.5 and phase 1.5, where the view
    // drops to 44.
    const float phase = a - std::floor(a / pulsePeriod) * pulsePeriod;
    return restingFieldOfView - pulse->evaluate(phase);
}

void DavovFOVController::apply(Node& target, float beat)
{
    if (auto* eye = dynamic_cast<Camera*>(&target))
        eye->fov = fieldOfView(beat);
}

void DavovQuadsController::apply(Node& target, float beat)
{
    target.enabled = (start < beat && beat < end) ? 1 : 0;
    // With start 404, beat 405 gives a = 0.25 and full size, shrinking begins at 407 (a = 0.75),
    // and towards 408 the size nears 0 as the turn nears 2 pi.
    const float a = (beat - start) * rate;
    const float grown = smoothRamp(clamp01(a / 0.25f));
    const float shrunk = smoothRamp(clamp01((a - 0.75f) * 4));
    const float size = grown - shrunk;
    target.transform.scale = {size, 1, size};
    target.transform.rotation = {(grown + shrunk) * pi, 0, 0};
}

float DavovLightController::intensity(float beat) const
{
    if (beat <= fadeStart)
        return base;
    // Beat 540 feeds 0.5 to the ramp; the clamp holds the light at 0 after 552.
    return base * (1 - smoothRamp(clamp01((beat - fadeStart) / fadeBeats)));
}

void DavovLightController::apply(Node& target, float beat)
{
    if (auto* light = dynamic_cast<Light*>(&target))
        light->intensity = intensity(beat);
}

DavovEmitter::DavovEmitter(const ChannelArray& channels)
    : x(channels[Channel::PositionX]), y(channels[Channel::PositionY]), z(channels[Channel::PositionZ])
{
    startWithHiddenPopulation(*this);
    // Without x keys endBeat stays 0, so at positive beats nothing is respawned.
    if (x && x->keyCount() > 0) {
        startBeat = x->firstKey()->time;
        endBeat = x->lastKey()->time;
    }
}

Particle& DavovEmitter::emit(Particle& particle)
{
    const float r1 = randomSigned(randomState);
    // The random part spreads births up to 0.2 radians either side of the spiral's head.
    const float angle = r1 * 0.2f + currentBeat * twoPi;
    const float c = std::cos(angle), s = std::sin(angle);
    initParticle(particle);
    const float b = currentBeat;
    const float r = davovSpiralRadius(b);
    particle.position = {valueAt(x, b) + r * (c + s), valueAt(y, b), valueAt(z, b) + r * (c - s)};
    const float r2 = randomSigned(randomState);
    // Normalizing cancels the magnitude of r2, so the speed is 0.5 and does not vary with it.
    particle.velocity = normalized(Vec3{(c + s) * r2, -r2, (c - s) * r2}) * 0.5f;
    return particle;
}

void DavovEmitter::update(ParticleArray& particles, float dt)
{
    setStreamBase(*this);
    ParticleStep step;
    step.reemitCap = streamReemitsPerStep;
    // From endBeat on nothing is respawned, and the particles still alive run out by themselves.
    reemitted = stepParticles(
        *this, particles, dt, step, [dt](Particle& p) { p.size -= dt * shrinkPerBeat; },
        [this](const Particle& p) {
            return (p.position.y < 0 || p.life <= 0 || p.size <= 0) && endBeat > currentBeat;
        });
}

DavovRainEmitter::DavovRainEmitter()
{
    startWithHiddenPopulation(*this);
}

Particle& DavovRainEmitter::emit(Particle& particle)
{
    initParticle(particle);
    const float across = randomSigned(randomState);
    particle.position = {across * 8, 40, 0};
    const float speed = randomSigned(randomState);
    particle.velocity = {0, speed * 0.5f - 3, 0};
    return particle;
}

void DavovRainEmitter::update(ParticleArray& particles, float dt)
{
    setStreamBase(*this);
    // Drops never age: they live until they reach the ground.
    ParticleStep step;
    step.ages = false;
    step.reemitCap = rainReemitsPerStep;
    // Size is not reduced here, so the size test is there for the starting population, whose
    // negative sizes mark it for replacement.
    reemitted = stepParticles(
        *this, particles, dt, step, [](Particle& p) { p.life = 1; },
        [](const Particle& p) { return p.position.y < 0 || p.size < 0; });
}
