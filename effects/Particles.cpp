/*
 * Implements the particle step: operators change force, velocity and position in the order they
 * were added, then the emitter updates the same array. Force only fills the accumulator, so it
 * belongs before ForceToVelocity, which turns that into velocity. The emitters' initial states
 * come from one random state shared by the whole process, so each new particle shifts the values
 * later ones get.
 */
#include "effects/Particles.h"

#include "effects/Random.h"
#include "effects/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

uint32_t Emitter::sharedRandomState = 1;

void Emitter::initParticle(Particle& particle)
{
    float r1 = randomSigned(sharedRandomState);
    float r2 = randomSigned(sharedRandomState);
    float r3 = randomSigned(sharedRandomState);
    float r4 = randomSigned(sharedRandomState);
    particle.position = particle.velocity = particle.force = Vec3{};
    particle.life = std::fabs(r1 * lifeSpread) + lifeBase;
    // massBase has to outweigh r2 * massSpread, or the divisor can reach zero or turn negative.
    particle.inverseMass = 1.0f / (r2 * massSpread + massBase);
    particle.size = r3 * sizeSpread + sizeBase;
    // The decay is set so that life runs out after the drawn duration: life 2 over 4 beats loses
    // 0.5 per beat.
    particle.lifeDecay = particle.life / (std::fabs(r4 * durationSpread) + durationBase);
}

void Emitter::setBase(const Base& base)
{
    durationBase = base.duration;
    durationSpread = base.durationSpread;
    massBase = base.mass;
    massSpread = base.massSpread;
    lifeBase = base.life;
    lifeSpread = base.lifeSpread;
    sizeBase = base.size;
    sizeSpread = base.sizeSpread;
}

void Force::apply(ParticleArray& particles, float dt)
{
    Vec3 step = direction * (strength * dt);
    for (Particle& p : particles)
        p.force += step;
}

void ForceToVelocity::apply(ParticleArray& particles, float dt)
{
    for (Particle& p : particles)
        p.velocity += p.force * p.inverseMass * dt;
}

// offset can use normal because members are initialised in declaration order, and normal is
// declared first. Direction (0, 2, 0) through (0, 3, 0) gives normal (0, 1, 0) and offset -3.
ReflectionPlane::ReflectionPlane(const Vec3& direction, const Vec3& point, float bounce)
    : normal(normalized(direction)), offset(-dot(normal, point)), bounce(bounce)
{
}

void ReflectionPlane::apply(ParticleArray& particles, float dt)
{
    for (Particle& p : particles) {
        float s = dot(normal, p.position) + offset;
        if (!(s < 0.0f))
            continue;
        // A particle at rest under the plane has no direction to mirror: its velocity
        // stays zero and it is only lifted above the plane.
        float speed = length(p.velocity);
        if (speed > 0.0f) {
            Vec3 u = p.velocity * (1.0f / speed);
            Vec3 w = normalized(u - normal * (2.0f * dot(normal, u)));
            p.velocity = w * (bounce * speed * dt);
        }
        // s is negative here, so the subtraction lifts the particle: at s = -1 it moves 1.01 along
        // the normal and ends 0.01 above the plane.
        p.position -= normal * (s - 0.01f);
    }
}

void ReflectionSphere::apply(ParticleArray& particles, float dt)
{
    float radiusSquared = radius * radius;
    for (Particle& p : particles) {
        Vec3 d = p.position - centre;
        float r2 = lengthSquared(d);
        float t = radiusSquared - r2;
        // Exactly at the centre there is no outward direction: the particle is left as it
        // is until something else moves it off the centre.
        if (!(t > 0.0f) || !(r2 > 0.0f))
            continue;
        Vec3 n = d * (1.0f / std::sqrt(r2));
        // k is negative for inward motion, so subtracting it slows movement in either direction
        // along n. With bounce 6 and dt 1/30, a fifth of that component goes.
        float k = dot(p.velocity, n) * bounce;
        p.velocity -= n * k * dt;
        p.position += n * (t * bounce * dt);
    }
}

float ParticleSimulation::stepLength(float beat, float lastBeat)
{
    return std::clamp(std::fabs(beat - lastBeat), shortestStep, longestStep);
}

bool ParticleSimulation::populate(int32_t count)
{
    if (count < 0 || !emitter)
        return false;
    particles.clear();
    particles.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        Particle fresh;
        particles.push_back(emitter->emit(fresh));
    }
    return true;
}

float ParticleSimulation::advance(float beat)
{
    float dt = stepLength(beat, lastBeat);
    // The real beat is stored, not the clamped time, so beats lost in a long gap are not caught up
    // later.
    lastBeat = beat;
    for (const std::unique_ptr<Operator>& op : operators)
        op->apply(particles, dt);
    if (emitter)
        emitter->update(particles, dt);
    return dt;
}

void ParticleSimulation::writeVertices(float* out) const
{
    for (const Particle& p : particles) {
        // Copies the leading six floats of the record, so out needs room for 6 * particles.size()
        // floats.
        std::memcpy(out, &p, particleVertexFloats * sizeof(float));
        out += particleVertexFloats;
    }
}
