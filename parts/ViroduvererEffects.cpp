/*
 * Animates the pieces peculiar to the harvester scene: sinking players, grass, leaves, particle
 * emitters, and tubes that grow along curves. The emitters share a base that hands out spawn
 * points and drifts the population, while their emit methods differ in how a particle starts.
 * Pipes and snakes are built alike: a worm owns a curve functor, postUpdate writes the beat into
 * that functor and rebuilds the worm, and draw shows the result. A functor's fields must therefore
 * be set before the worm's update, which evaluates the curve.
 */
#include "parts/ViroduvererEffects.h"

#include "content/show/Viroduverer.h"
#include "effects/Perlin.h"
#include "effects/Random.h"
#include "effects/VectorMath.h"
#include "render/Uniform.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

using viroduverer::exhaustBeat;
using viroduverer::fiddlerSinkBeat;

// The fiddle players.
constexpr float goneBeat = 300;
// Between beat 293 and goneBeat a player sinks 7 * 2 = 14 units before being switched off.
constexpr float sinkPerBeat = 2;

// The pipes: out from exhaustBeat (304), back in over 336-343, hidden until 352, out again by 359.
constexpr float pipeLength = 7; // path time of the whole curve
constexpr float retractStart = 336;
constexpr float hiddenStart = 343;
constexpr float hiddenEnd = 352;

constexpr float snakeLength = 8;

float noiseAt(float x) { return Perlin::instance().noise1(x); }

void addTcbKey(Envelope& envelope, float time, float value)
{
    auto key = std::make_unique<EnvelopeKey>();
    key->time = time;
    key->value = value;
    key->shape = SpanShape::TCB;
    envelope.addKey(std::move(key));
}

// Path times 0-7 of a pipe coordinate: the first key stepped (a flat start), TCB after.
Ref<Envelope> pipeCurve(const float (&values)[8])
{
    Ref<Envelope> envelope = keyedEnvelope({{0, values[0], SpanShape::Stepped}});
    for (int t = 1; t < 8; ++t)
        addTcbKey(*envelope, float(t), values[t]);
    return envelope;
}

} // namespace

// ---------------------------------------------------------------- fiddlers and grass

void FiddleManController::apply(Node& target, float beat)
{
    // Both values follow from the beat alone, with no running state, so jumping back or forth in
    // the show gives the right result.
    target.enabled = beat < goneBeat ? 1 : 0;
    target.transform.position.y = baseY - (beat > fiddlerSinkBeat ? (beat - fiddlerSinkBeat) * sinkPerBeat : 0.0f);
}

void GrassSubModel::draw(const Ref<Device>& device, float beat)
{
    // The patches share one program, so each sets its own values immediately before its draw.
    if (program) {
        setUniform(*program, "position", {position.x, position.y, position.z});
        setUniform(*program, "time", {beat - viroduvererRange.start}); // the grass's clock starts with the scene
        // One unit less than the followed node's world z, or -1 when there is no node to follow.
        setUniform(*program, "z_offset", {(follow ? follow->transform.worldPosition.z : 0.0f) - 1});
    }
    SubModel::draw(device, beat);
}

// ---------------------------------------------------------------- leaves

bool HarvesterLeafParticles::init(int32_t count)
{
    if (!ParticleSystem::init(count))
        return false;
    // The graph can draw this system from the start of the scene, but it is not stepped until
    // after exhaustBeat. Zeros in each vertex buffer give those early draws defined data. The
    // upload reads count * particleVertexStride bytes, so the stride must agree with
    // particleVertexFloats floats.
    const std::vector<float> hidden(size_t(count) * particleVertexFloats, 0.0f);
    for (const Ref<VertexBuffer>& buffer : vertexBuffers) {
        buffer->bind();
        buffer->setData(BufferUsage::DynamicDraw, static_cast<ptrdiff_t>(count) * particleVertexStride, hidden.data());
        buffer->unbind();
    }
    return true;
}

void HarvesterLeafParticles::preUpdate(float beat)
{
    if (beat > exhaustBeat)
        ParticleSystem::preUpdate(beat);
}

void HarvesterLeafParticles::draw(const Ref<Device>& device, float beat)
{
    drawPoints(device, beat);
}

// ---------------------------------------------------------------- emitters

HarvesterEmitter::HarvesterEmitter(const Ref<Node>& source, Settings settings)
    : source(source), settings(std::move(settings))
{
    // No duration: the population made before the first step is renewed by it.
    setBase({0, this->settings.durationSpread, 1, 0, 1, 0, 0.1f, 0.05f});
}

// Separate statements fix the order of the draws from seed as z, y, x. Another order would change
// the whole pattern of particles that follows.
Vec3 HarvesterEmitter::randomDirection()
{
    Vec3 d;
    d.z = randomSigned(seed);
    d.y = randomSigned(seed);
    d.x = randomSigned(seed);
    return normalized(d);
}

// Takes the offsets in turn: with the smoke's two, particles leave alternately from x = -2.2 and x
// = 2.2. Without a source node the origin stands in, and without offsets the source itself is the
// spawn point and the index is not touched.
Vec3 HarvesterEmitter::nextSpawnPoint()
{
    const Vec3 at = source ? source->transform.worldPosition : Vec3{};
    if (settings.offsets.empty())
        return at;
    const Vec3 offset = settings.offsets[size_t(spawnIndex)];
    spawnIndex = (spawnIndex + 1) % int32_t(settings.offsets.size());
    return at + offset;
}

void HarvesterEmitter::update(ParticleArray& particles, float dt)
{
    // Set at each step, so particles renewed from here on get the step durations and not those
    // given to setBase for the first population.
    durationBase = settings.stepDuration;
    durationSpread = settings.stepDurationSpread;
    const Vec3 d = randomDirection();
    const float r = randomSigned(seed);
    // One random drift is drawn per step and added to every particle, so the cloud sways as a
    // body. The random part is half the spread, where emit uses the full spread for a particle's
    // own velocity.
    const Vec3 drift = (settings.baseVelocity + d * (r * 0.5f * settings.spread)) * dt;
    ParticleStep step;
    step.reemitCap = settings.reemitLimit;
    stepParticles(
        *this, particles, dt, step,
        [this, dt, drift](Particle& p) {
            p.size += settings.sizeGrowth * dt;
            p.position += drift;
        },
        [](const Particle& p) { return p.life <= 0 || p.size <= 0; });
}

HarvesterSmokeEmitter::HarvesterSmokeEmitter(const Ref<Node>& source)
    : HarvesterEmitter(source, {0, 1, {{-2.2f, 4.2f, -3.5f}, {2.2f, 4.2f, -3.5f}}, {0, 0.1f, -0.2f}, 0.25f, 2, 1, -1})
{
}

Particle& HarvesterSmokeEmitter::emit(Particle& particle)
{
    // Comes first because the position and velocity it may set are replaced below.
    initParticle(particle);
    const Vec3 d = randomDirection();
    const float r = randomSigned(seed);
    particle.position = nextSpawnPoint();
    particle.velocity = settings.baseVelocity + d * (r * settings.spread);
    return particle;
}

// The debris offsets: (+-1.75, -0.85, -6.05) and (+-1.75, -0.85, -2.25), moved by
// (0, -0.2, -0.7) to sit under the machine's rear.
HarvesterDebrisEmitter::HarvesterDebrisEmitter(const Ref<Node>& source)
    : HarvesterDebrisEmitter(source, {4,
                                      0.25f,
                                      {{-1.75f, -1.05f, -6.75f}, {1.75f, -1.05f, -6.75f}, {-1.75f, -1.05f, -2.95f},
                                       {1.75f, -1.05f, -2.95f}},
                                      {0, 0.05f, -0.2f},
                                      0.25f,
                                      3,
                                      1,
                                      -1})
{
}

// Takes the settings from outside so that the dark smoke can reuse this class's emit with its own
// offsets and speeds.
HarvesterDebrisEmitter::HarvesterDebrisEmitter(const Ref<Node>& source, Settings settings)
    : HarvesterEmitter(source, std::move(settings))
{
}

Particle& HarvesterDebrisEmitter::emit(Particle& particle)
{
    initParticle(particle);
    const Vec3 d = randomDirection();
    const float r1 = randomSigned(seed);
    particle.position = nextSpawnPoint();
    // Scatters the start sideways around the chosen offset, so the debris does not rise in four
    // thin lines.
    particle.position.x += randomSigned(seed) * 0.5f;
    particle.velocity = settings.baseVelocity + d * (r1 * settings.spread);
    // Replaces the x just computed: sideways speed comes from a fresh draw alone, and neither the
    // base velocity nor the spread affects it.
    particle.velocity.x = randomSigned(seed) * 0.75f;
    return particle;
}

HarvesterDarkSmokeEmitter::HarvesterDarkSmokeEmitter(const Ref<Node>& source)
    : HarvesterDebrisEmitter(
          source, {1, 0.125f, {{-1, -1.1f, 2.7f}, {1, -1.1f, 2.7f}, {-1, -1.1f, 5}, {1, -1.1f, 5}}, {0, 0.3f, 0.25f}, 0.25f, 1, 1, -1})
{
}

HarvesterLeafEmitter::HarvesterLeafEmitter(const Ref<Node>& source)
    : HarvesterEmitter(source, {0, 0, {}, {0, 0.2f, 0}, 1, 7, 1, 2})
{
}

Particle& HarvesterLeafEmitter::emit(Particle& particle)
{
    initParticle(particle);
    Vec3 d = randomDirection();
    // The direction is flattened and brought back to length 1, so leaves scatter level with the
    // ground while their upward speed stays base.y, here 0.2.
    d = normalized(Vec3{d.x, 0, d.z});
    const float r1 = randomSigned(seed);
    const float r2 = randomSigned(seed);
    // There are no offsets for leaves, so nextSpawnPoint gives the body's position, and the shift
    // puts the start slightly below it and 8 units back along z.
    particle.position = nextSpawnPoint() + Vec3{r2 * 2, -0.3f, -8};
    const Vec3& base = settings.baseVelocity;
    particle.velocity = {base.x + r1 * settings.spread * d.x, base.y, base.z + r1 * settings.spread * d.z};
    return particle;
}

// ---------------------------------------------------------------- pipes

HarvesterPipeWorm::PipeWormFunctor::PipeWormFunctor(float side) : side(side)
{
    // Read the tables by column: the curve runs from (-2.16, 4.2, -3.5) at path time 0 to (-3.85,
    // 3.25, -8) at 7. The x values are for side 1, and evaluate multiplies them by side for the
    // other pipe.
    static const float xs[8] = {-2.16f, -2.78f, -2.75f, -2.35f, -2.35f, -2.9f, -3.55f, -3.85f};
    static const float ys[8] = {4.2f, 4.2f, 3.65f, 3.25f, 3.15f, 3.25f, 3.25f, 3.25f};
    static const float zs[8] = {-3.5f, -3.7f, -4.35f, -4.95f, -6, -6.7f, -7.3f, -8};
    x = pipeCurve(xs);
    y = pipeCurve(ys);
    z = pipeCurve(zs);
}

// The wobble and the thickness both swell with s over the first quarter of the path, 7 * 0.25 =
// 1.75, so the pipe leaves its mouth straight and 0.25 thick. Since phase falls by one for each
// beat, a given wobble angle moves one path unit outwards per beat, apart from the noise.
Vec3 HarvesterPipeWorm::PipeWormFunctor::evaluate(float t, float& thickness)
{
    // 5/7 as a single-precision constant.
    const float g = noiseAt(t * 0.7142857313156128f + phase) * 0.7f + 0.7f;
    const float a = (phase + t + g) * side;
    const float s = smoothRamp(clamp01(std::min(t, pipeLength) / pipeLength / 0.25f));
    thickness = s * g + 0.25f;
    return {0.5f * s * std::cos(a) + side * x->evaluate(t), y->evaluate(t) + s * std::sin(a), z->evaluate(t)};
}

// The head is how far along the path the pipe has come. Going out it is 4 at beat 308 and stops at
// 7 from 311; drawing in it is 7 - 4 = 3 at 340 and 0 at 343; the second time out it is 3 at 355
// and full at 359.
WormGrowth harvesterPipeGrowth(float beat)
{
    WormGrowth growth;
    if (hiddenStart < beat && beat < hiddenEnd)
        return growth;
    growth.enabled = true;
    growth.length = pipeLength;
    float head = std::min(beat - exhaustBeat, pipeLength);
    // Both ends of the hidden stretch are included, so the pipe is fully in as it hides
    // and as it reappears.
    if (retractStart < beat && beat <= hiddenStart)
        head -= beat - retractStart;
    else if (hiddenEnd <= beat && beat < hiddenEnd + pipeLength)
        head = std::min(beat - hiddenEnd, pipeLength);
    growth.head = head;
    return growth;
}

HarvesterPipeWorm::HarvesterPipeWorm(float side)
{
    auto curve = std::make_unique<PipeWormFunctor>(side);
    // The worm takes ownership in the next statement, so the pointer is fetched before the move
    // and stays valid as long as the worm lives.
    functor = curve.get();
    worm = makeWorm(std::move(curve), WormSettings{9, 24, 1, 7, 0.25f}, pipeLength);
    worm->update(pipeLength, pipeLength);
}

void HarvesterPipeWorm::postUpdate(float beat)
{
    const WormGrowth growth = harvesterPipeGrowth(beat);
    // Rewritten at each call, so the pipe reappears by itself after the hidden stretch; while
    // hidden, the rebuild is skipped.
    enabled = growth.enabled ? 1 : 0;
    if (!growth.enabled)
        return;
    functor->phase = -(beat - exhaustBeat);
    worm->update(growth.length, growth.head);
}

void HarvesterPipeWorm::draw(const Ref<Device>& device, float)
{
    worm->draw(device);
}

// ---------------------------------------------------------------- snakes

HarvesterSnake::SnakeFunctor::SnakeFunctor(const ChannelArray& channels)
    : x(channels[Channel::PositionX]), y(channels[Channel::PositionY]), z(channels[Channel::PositionZ])
{
}

Vec3 HarvesterSnake::SnakeFunctor::evaluate(float t, float& thickness)
{
    const float f = noiseAt(t * 1.8f) * 0.7f + 0.7f;
    const float q = noiseAt(t * 0.75f) * 0.7f + 0.7f;
    // Tapers both ends to nothing: full size is reached 0.2 / 0.0625 = 3.2 beats behind the head
    // and 0.2 / 0.125 = 1.6 beats ahead of the tail. The longer of the two makes the head the more
    // pointed end.
    const float u = smoothRamp(clamp01((head - t) * 0.0625f / 0.2f)) * smoothRamp(clamp01((t - tail) * 0.125f / 0.2f));
    thickness = (f + 1) * u;
    const float a = t * pi * 0.75f + f * 0.2f;
    const float c = std::cos(a), s = std::sin(a);
    // The terms c + s and c - s trace a circle of radius 2 * 1.41 = 2.83 around the path, one turn
    // in about 2.7 beats, while q pushes it sideways. Multiplying by u draws both ends back onto
    // the path.
    return {valueAt(x, t) + (c + s + q) * 2 * u, valueAt(y, t) + (c - s) * 2 * u, valueAt(z, t)};
}

HarvesterSnake::HarvesterSnake(const ChannelArray& channels)
{
    const Ref<Envelope>& zPath = channels[Channel::PositionZ];
    if (zPath && zPath->keyCount() > 0) {
        start = zPath->firstKey()->time;
        // The extra beats let the body follow the head past the last key before the snake is
        // switched off.
        end = zPath->lastKey()->time + snakeLength;
    }
    // Rising before the path and sinking after it, along the slope at its ends.
    if (const Ref<Envelope>& height = channels[Channel::PositionY]) {
        height->preBehavior = height->postBehavior = EnvelopeBehavior::Linear;
        // Both heights are read before a key is added, as a new end key would change the slope
        // being extended. They are taken 10 beats out but set 8 beats out, so the snake rises and
        // sinks more steeply than the path. The envelope is the one in the item's channels and is
        // altered in place: make one snake per item, or the keys are extended twice.
        const float before = height->evaluate(start - 10), after = height->evaluate(end + 10);
        addTcbKey(*height, start - 8, before);
        addTcbKey(*height, end + 8, after);
    }
    auto curve = std::make_unique<SnakeFunctor>(channels);
    functor = curve.get();
    // The body is some twelve units round and fifty long: the skin repeats about every three
    // units both ways, so the sand's ripples and grains read as fine scales, not as a few
    // rings and streaks stretched round the tube.
    worm = makeWorm(std::move(curve), WormSettings{12, 48, 4, 768, 1}, length);
    worm->update(length, 0);
}

void HarvesterSnake::postUpdate(float beat)
{
    // Both ends count, so the snake is still shown at end itself.
    enabled = start <= beat && beat <= end ? 1 : 0;
    if (!enabled)
        return;
    functor->head = beat;
    // The tail trails the head by length, the same span the worm is rebuilt over, so the taper in
    // evaluate lands on the ends of the tube.
    functor->tail = beat - length;
    worm->update(length, beat);
}

void HarvesterSnake::draw(const Ref<Device>& device, float)
{
    worm->draw(device);
}
