/*
 * Steps a set of point masses joined by springs. Each accepted step computes forces from the
 * current positions, moves the unpinned masses, and only then corrects spring lengths, so
 * corrections act on freshly integrated positions. Velocity is not stored but is the gap between
 * position and previousPosition, so a correction also changes the next step's motion.
 */
#include "effects/SpringSystem.h"

#include "effects/VectorMath.h"

#include <algorithm>
#include <cmath>

void DefaultSpringConstraintFunc::apply(Vec3& a, Vec3& b, float restLength)
{
    Vec3 d = b - a;
    float len = length(d);
    // Two coincident ends give the spring no direction to push along: they are left
    // where they are (the neighbouring springs or the integration separate them).
    if (!(len > 0.0f))
        return;
    // Half the length error as a fraction of the current length, because d is not normalised. Ends
    // 3 apart with rest length 1 give f = 1/3: each moves 1, leaving them 1 apart.
    float f = (len - restLength) / len * 0.5f;
    a += d * f;
    b -= d * f;
}

int32_t SpringSystem::addMass(const Vec3& position, bool pinned)
{
    SpringMass mass;
    mass.origin = mass.position = mass.previousPosition = position;
    mass.pinned = pinned;
    masses.push_back(mass);
    return static_cast<int32_t>(masses.size()) - 1;
}

int32_t SpringSystem::addSpring(int32_t a, int32_t b, float restLength)
{
    int32_t count = static_cast<int32_t>(masses.size());
    if (a < 0 || b < 0 || a >= count || b >= count)
        return -1;
    springs.push_back({a, b, restLength});
    return static_cast<int32_t>(springs.size()) - 1;
}

void SpringSystem::setMassPosition(int32_t index, const Vec3& position)
{
    if (index < 0 || index >= static_cast<int32_t>(masses.size()))
        return;
    masses[index].position = masses[index].previousPosition = position;
}

void SpringSystem::advance(float time)
{
    // The first call measures from lastTime 0, so starting at time 100 takes one step of 1/15.
    timeStep = std::fabs(time - lastTime);
    lastTime = time;
    if (timeStep < minimumStep)
        return;
    timeStep = std::clamp(timeStep, shortestStep, longestStep);
    applyForces();
    integrate();
    satisfyConstraints();
}

void SpringSystem::applyForces()
{
    if (!forceFunc)
        return;
    for (SpringMass& mass : masses)
        mass.force = forceFunc->force(mass.position);
}

void SpringSystem::integrate()
{
    float h = timeStep * timeStep;
    for (SpringMass& mass : masses) {
        if (mass.pinned)
            continue;
        Vec3 next = mass.position + (mass.position - mass.previousPosition) + mass.force * h;
        mass.previousPosition = mass.position;
        mass.position = next;
    }
}

void SpringSystem::satisfyConstraints()
{
    if (!constraintFunc)
        return;
    for (const Spring& spring : springs) {
        SpringMass& a = masses[spring.massA];
        SpringMass& b = masses[spring.massB];
        constraintFunc->apply(a.position, b.position, spring.restLength);
        // integrate skips pinned masses, so previousPosition still holds where they were placed;
        // the free end keeps only its half of the correction.
        for (SpringMass* end : {&a, &b})
            if (end->pinned)
                end->position = end->previousPosition;
    }
}
