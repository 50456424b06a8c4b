/*
 * Supplies the growth rule that shortens tubes again, a sub-model that hands its placement to its
 * own program, and an emitter that sends particles up from the points of an outline. The emitter
 * turns the outline into spawns once, in its constructor; emit then walks them in a ring, while
 * update steps the particles and re-emits those whose size has run out. Both draw from one
 * randomState, so the order of the draws decides the motion.
 */
#include "parts/RirazoEffects.h"

#include "content/show/Rirazo.h"
#include "effects/Random.h"
#include "effects/VectorMath.h"
#include "render/Uniform.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t roseReemitsPerStep = 64;
constexpr float driftPerBeat = 0.008f;

// How fast the thick tubes shrink (beats of length per beat), and how short they get.
constexpr float shrinkRate = 0.5f;
constexpr float shortestShrunk = 1;

} // namespace

WormGrowth shrinkingWormGrowth(float beat, float start, float end)
{
    WormGrowth growth = wormGrowth(beat, start, end);
    // A path of 20 beats has length 17 six beats after shrinkBeat and stays at 1 from 38 beats
    // after it. The length wormGrowth gave is replaced, not reduced, and a disabled tube is left
    // as it is.
    if (growth.enabled && beat > rirazo::shrinkBeat)
        growth.length = std::max((end - start) - (beat - rirazo::shrinkBeat) * shrinkRate, shortestShrunk);
    return growth;
}

LurhornWormModel::LurhornWormModel(const ChannelArray& channels, float thickness, bool shrinking)
    : PathTube(channels, std::make_unique<EnvelopeFunctor>(channels), WormSettings{9, 8, 2, 32, thickness},
               shrinking ? shrinkingWormGrowth : wormGrowth)
{
}

void TetrahedronSubModel::draw(const Ref<Device>& device, float time)
{
    // Only its own program reads these; a shadow or other pass must not get them.
    if (program && device->program() == program) {
        setUniform(*program, "offsetPosition", {offsetPosition.x, offsetPosition.y, offsetPosition.z});
        setUniform(*program, "scale", {scale.x, scale.y, scale.z});
    }
    SubModel::draw(device, time);
}

RoseSpawn roseSpawn(float x, float y)
{
    const float a = x / float(rirazo::roseImageWidth);
    const float b = 1 - y / float(rirazo::roseImageHeight);
    RoseSpawn spawn;
    // The picture's centre (320, 240) gives a = b = 0.5, ramp arguments 0.5 and 1, and so the
    // position (-0.5, 7, 30). Because b is flipped, the top row lands at z = 40.
    spawn.position = {(2 * a - 1) * 8 - smoothRamp(clamp01(b)), 1 - smoothRamp(clamp01((b - 0.2f) / 0.3f)) + 7, (2 * b - 1) * 10 + 30};
    spawn.attributes = {1, a, b};
    return spawn;
}

RoseEmitter::RoseEmitter(const ImageComponentFinder::Contour& outline)
{
    respawn = true;
    durationBase = 8;
    durationSpread = 4;
    massBase = 1;
    massSpread = 0;
    lifeBase = 1;
    lifeSpread = 0;
    sizeBase = 0;
    sizeSpread = 0;
    spawns.reserve(outline.size());
    for (const ImageComponentFinder::Point& p : outline)
        spawns.push_back(roseSpawn(p.x, p.y));
}

Particle& RoseEmitter::emit(Particle& particle)
{
    initParticle(particle);
    // Without this return an empty outline would index past the spawns and take the cursor modulo
    // 0.
    if (spawns.empty())
        return particle;
    const RoseSpawn& spawn = spawns[size_t(cursor)];
    particle.position = spawn.position;
    particle.size = sizeBase * spawn.attributes.x;
    particle.life = spawn.attributes.y;
    particle.inverseMass = spawn.attributes.z;
    particle.velocity = {0, randomSigned(randomState) * 0.1f + 0.25f, 0};
    cursor = (cursor + 1) % int32_t(spawns.size());
    return particle;
}

void RoseEmitter::update(ParticleArray& particles, float dt)
{
    // The constructor's 0 makes particles emitted before the first update count as spent; from
    // here on emit gives size 1.
    sizeBase = 1;
    // The petals shrink by their decay instead of ageing, and keep what force holds.
    ParticleStep step;
    step.ages = step.clearsForce = false;
    step.reemitCap = roseReemitsPerStep;
    reemitted = stepParticles(
        *this, particles, dt, step,
        [this, dt](Particle& p) {
            const float r1 = randomSigned(randomState);
            const float r2 = randomSigned(randomState);
            p.velocity.x += r2 * driftPerBeat * dt;
            p.velocity.z += r1 * driftPerBeat * dt;
            p.size -= p.lifeDecay * dt;
        },
        [](const Particle& p) { return p.size <= 0; });
}
