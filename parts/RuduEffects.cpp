/*
 * Drives the plates, particles and wire of one scene from the beat and the elapsed time. The two
 * particle systems install their emitter in the constructor and then ask for their population;
 * after that the emitter fills single particles, and draw only passes on the state that drawing or
 * emitting needs. The wire couples three pieces: a spring system moves its masses, their positions
 * are written into envelope keys, and a tube is rebuilt along the curve of those keys. That order
 * matters, because the tube sees only the keys and never the masses.
 */
#include "parts/RuduEffects.h"

#include "content/show/Rudu.h"
#include "effects/Perlin.h"
#include "effects/Random.h"
#include "effects/VectorMath.h"
#include "render/Uniform.h"

#include <algorithm>
#include <cmath>
#include <memory>

// ---------------------------------------------------------------- plates

RosemalingController::RosemalingController(const ChannelArray& channels)
    : heading(channels[Channel::Heading]), pitch(channels[Channel::Pitch]), bank(channels[Channel::Bank]),
      scaleX(channels[Channel::ScaleX]), scaleY(channels[Channel::ScaleY]), scaleZ(channels[Channel::ScaleZ])
{
    // Without keys both ends stay 0, and the strict comparisons in apply then keep the plate
    // disabled at every beat. With scale-x keys at 100 and 108 it shows after 100 and before 124.
    if (scaleX && scaleX->keyCount() > 0) {
        start = scaleX->firstKey()->time;
        end = scaleX->lastKey()->time + 16;
    }
}

void RosemalingController::apply(Node& target, float beat)
{
    auto at = [beat](const Ref<Envelope>& e) { return valueAt(e, beat); };
    target.enabled = start < beat && beat < end;
    target.transform.rotation = {-at(heading), -at(pitch), -at(bank)};
    target.transform.scale = {at(scaleX), at(scaleY), at(scaleZ)};
}

// ---------------------------------------------------------------- spray

WaterEmitter::WaterEmitter()
{
    sizeBase = 0.4f;
}

Particle& WaterEmitter::emit(Particle& particle)
{
    initParticle(particle);
    // Counts 0 to 340 spawn around x = 3.5 and counts 341 to 681 around -3.5, which splits a
    // population of 682 into equal halves. The choice follows the emission count, so emitting once
    // more or less beforehand moves the split.
    const float x = randomSigned(seed) * 2.5f + (emitCount >= otherSideFrom ? -3.5f : 3.5f);
    const float y = randomSigned(seed) + 1.5f;
    const float z = randomSigned(seed) * 15;
    particle.force = {x, y, z}; // the spawn point, for the program
    particle.velocity = {0, 0, randomSigned(seed) * 0.5f};
    particle.size += std::fabs(randomSigned(seed) * 1.2f);
    // A puff replaces the position and size set so far but keeps the spawn point in its force. The
    // test comes before the count is raised, so counts 0 to 19 are puffs.
    if (emitCount < hazePuffs) {
        const float px = randomSigned(seed) * 12;
        const float py = randomSigned(seed) * 4 + 14;
        const float pz = randomSigned(seed) * 0.25f + 20;
        particle.position = {px, py, pz};
        particle.size = 7;
    }
    ++emitCount;
    return particle;
}

WaterParticleSystem::WaterParticleSystem(const Ref<Program>& program) : program(program)
{
    setEmitter(std::make_unique<WaterEmitter>());
    init(particleCount);
}

void WaterParticleSystem::draw(const Ref<Device>& device, float time)
{
    if (program) {
        const Matrix4& modelView = device->matrices[MatrixSlot::ModelView];
        // Normalizing takes out the scale of the model-view matrix, so the billboards keep their
        // own size whatever the scene is scaled by.
        const Vec3 right = normalized(Vec3{modelView.at(0, 0), modelView.at(0, 1), modelView.at(0, 2)});
        const Vec3 up = normalized(Vec3{modelView.at(1, 0), modelView.at(1, 1), modelView.at(1, 2)});
        setUniform(*program, "XAxis", {right.x, right.y, right.z});
        setUniform(*program, "YAxis", {up.x, up.y, up.z});
    }
    drawPoints(device, time);
}

// ---------------------------------------------------------------- iron

FossEmitter::FossEmitter()
{
    // Zero only until the first update, which sets the duration and its spread from the elapsed
    // beats.
    durationBase = 0;
    massBase = 0.1f;
    lifeSpread = 0.2f;
    sizeBase = 0.4f;
}

Particle& FossEmitter::emit(Particle& particle)
{
    initParticle(particle);
    const float x = randomSigned(seed) * 3;
    const float y = randomSigned(seed) + 12;
    const float z = randomSigned(seed) + 18;
    particle.position = {x, y, z};
    particle.velocity = {0, 1, -1};
    return particle;
}

void FossEmitter::update(ParticleArray& particles, float dt)
{
    elapsed += dt;
    // The clamp holds the ramp at its end once 4 beats have been simulated, so the lifetimes stop
    // growing there.
    const float s = smoothRamp(clamp01(elapsed / 4));
    durationBase = 8 * s;
    durationSpread = 4 * s;
    // The first callback derives the size from the life left: full size 0.2 from a life of 0.8
    // upwards, shrinking below that until the ramp reaches its start at 0.1, so a piece fades
    // before it dies. The second decides whether a piece is emitted anew.
    stepParticles(
        *this, particles, dt, ParticleStep{},
        [](Particle& p) { p.size = smoothRamp(clamp01((p.life - 0.1f) / 0.7f)) * 0.4f * 0.5f; },
        [this](const Particle& p) { return respawn && (p.life < 0 || p.size < 0); });
}

FossParticleSystem::FossParticleSystem(const Ref<SamplerSet>& samplers) : samplers(samplers)
{
    addOperator(std::make_unique<ReflectionPlane>(Vec3{0, 0.3f, -0.9f}, Vec3{0, 2.5f, 20}, 2.0f));
    addOperator(std::make_unique<ReflectionPlane>(Vec3{0, 1, -0.05f}, Vec3{0, 1, 15}, 10.0f));
    addOperator(std::make_unique<ReflectionSphere>(Vec3{0, 2, 21}, 10.0f, 2.0f));
    addOperator(std::make_unique<Force>(Vec3{0, -6.81f, -4}, 2.0f));
    addOperator(std::make_unique<ForceToVelocity>());
    setEmitter(std::make_unique<FossEmitter>());
    init(particleCount);
}

bool FossParticleSystem::respawnsAt(float beat)
{
    return beat <= rudu::ironLastRespawnBeat;
}

void FossParticleSystem::draw(const Ref<Device>& device, float time)
{
    // The emitter's update receives only a time difference and cannot tell the beat, so the
    // decision is handed over here.
    emitter->respawn = respawnsAt(time);
    device->bindSamplerSet(samplers);
    drawPoints(device, time);
}

// ---------------------------------------------------------------- wires

namespace {

constexpr float wireSag = 1.02f; // rest length over span
constexpr float wireProfile = 0.015f;

// Spreads massCount keys evenly between the two values, at times 0, 1, 2 and 3: from 0 to 6 they
// hold 0, 2, 4 and 6. The caller's array gets plain pointers into the envelope, valid only while
// that envelope keeps its keys.
Ref<Envelope> keyedEnvelope(EnvelopeKey* (&keys)[ElectricWire::massCount], float from, float to)
{
    Ref<Envelope> envelope(new Envelope);
    envelope->preBehavior = envelope->postBehavior = EnvelopeBehavior::Constant;
    for (int32_t i = 0; i < ElectricWire::massCount; ++i) {
        auto key = std::make_unique<EnvelopeKey>();
        key->time = float(i);
        key->value = from + (to - from) * float(i) / float(ElectricWire::massCount - 1);
        key->shape = SpanShape::TCB;
        // Must come before the move below, which leaves the local pointer empty.
        keys[i] = key.get();
        envelope->addKey(std::move(key));
    }
    return envelope;
}

// Uses the pole's own position alone: its rotation and the transforms of its parents do not enter.
Vec3 hangPoint(const Node& pole)
{
    return pole.transform.position + Vec3{0, ElectricWire::hangHeight, 0};
}

} // namespace

ElectricWire::ElectricWire(const Ref<Node>& endA, const Ref<Node>& endB) : endA(endA), endB(endB)
{
    const Vec3 a = hangPoint(*endA), b = hangPoint(*endB);
    springs = new SpringSystem;
    springs->setForceFunc(std::make_unique<WireSpringForceFunc>());
    springs->setConstraintFunc(std::make_unique<DefaultSpringConstraintFunc>());
    const Perlin& noise = Perlin::instance();
    const int32_t last = massCount - 1;
    for (int32_t i = 0; i < massCount; ++i) {
        const float t = float(i) / float(last);
        const Vec3 along = a + (b - a) * t;
        // The straight line in x plus a small noise offset; y and z stay exactly on the line.
        const float x = t * (b.x - a.x) + a.x + 0.01f * noise.noise1(a.z + t * (b.z - a.z) + t);
        springs->addMass({x, along.y, along.z}, i == 0 || i == last);
    }
    for (int32_t i = 0; i < last; ++i) {
        // Measured between the masses as placed, noise included: a span of 2 gives a rest length
        // of 2.04.
        const float span = length(springs->masses[size_t(i + 1)].position - springs->masses[size_t(i)].position);
        springs->addSpring(i, i + 1, wireSag * span);
    }
    // The argument is a time, not a step length, so it has to grow from call to call.
    for (int32_t j = 0; j < settlingCalls; ++j)
        springs->advance(float(j) / 30.0f);

    // The keys start on the straight line between the poles; mass positions reach them only
    // through copyMassesToKeys.
    x = keyedEnvelope(keys[0], a.x, b.x);
    y = keyedEnvelope(keys[1], a.y, b.y);
    z = keyedEnvelope(keys[2], a.z, b.z);
    worm = new Worm;
    worm->profileScale = wireProfile;
    worm->setFunctor(std::make_unique<WireFunctor>(x, y, z));
    worm->sides = 9;
    worm->segmentsPerUnit = 24;
    worm->uRepeat = 1;
    worm->vRepeat = 8;
    // The last key lies at time massCount - 1, so the same number serves as the end of the curve.
    worm->init(last);
    worm->update(last, last);
}

void ElectricWire::postUpdate(float beat)
{
    // Both ends move before the step, so the inner masses react to where the poles are at this
    // beat.
    springs->setMassPosition(0, hangPoint(*endA));
    springs->setMassPosition(massCount - 1, hangPoint(*endB));
    springs->advance(beat);
    if (springs->timeStep < SpringSystem::minimumStep)
        return; // the beat did not move: no step, nothing to rebuild
    copyMassesToKeys();
    worm->update(massCount - 1, massCount - 1);
}

void ElectricWire::copyMassesToKeys()
{
    for (int32_t i = 0; i < massCount; ++i) {
        const Vec3& p = springs->masses[size_t(i)].position;
        keys[0][i]->value = p.x;
        keys[1][i]->value = p.y;
        keys[2][i]->value = p.z;
    }
}

void ElectricWire::draw(const Ref<Device>& device, float)
{
    const Ref<Mesh>& mesh = worm->meshes[worm->currentMesh];
    device->bindVertexBuffer(mesh->vertexBuffer);
    device->bindIndexBuffer(mesh->indexBuffer);
}

MeshBin ElectricWire::bin() const
{
    return worm->meshes[worm->currentMesh]->bins[0];
}
