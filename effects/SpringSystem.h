// SpringSystem: a small mass-spring simulator. Point masses are integrated with position
// Verlet under a pluggable per-mass force; a pluggable distance constraint is applied
// once per spring per step (one relaxation pass, no iteration). Masses can be pinned and
// moved directly. It draws nothing; owners read the mass positions (a worm's control
// points, for instance).
//
// Usage:
//     Ref<SpringSystem> s(new SpringSystem);
//     s->setForceFunc(std::make_unique<MyGravity>());
//     s->setConstraintFunc(std::make_unique<DefaultSpringConstraintFunc>());
//     int a = s->addMass({0, 0, 0}, true), b = s->addMass({1, 0, 0}, false);
//     s->addSpring(a, b, 1.0f);
//     every frame: s->setMassPosition(a, anchor); s->advance(beat);
#pragma once

#include "scene/Matrix.h"
#include "scene/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SpringMass {
    Vec3 origin;           // where the mass was added
    Vec3 position;
    Vec3 previousPosition; // Verlet velocity = position - previousPosition
    Vec3 force;            // acceleration written by the force function each step
    bool pinned = false;   // not integrated, and constraint corrections are undone
};

struct Spring {
    int32_t massA = 0;
    int32_t massB = 0;
    float restLength = 0;
};

// The force (an acceleration) acting on a mass at a position.
class SpringForceFunc {
public:
    virtual ~SpringForceFunc() = default;
    virtual Vec3 force(const Vec3& position) = 0;
};

// Moves the two ends of one spring towards its rest length.
class SpringConstraintFunc {
public:
    virtual ~SpringConstraintFunc() = default;
    virtual void apply(Vec3& a, Vec3& b, float restLength) = 0;
};

// Each end moves half of the length error along the spring.
class DefaultSpringConstraintFunc : public SpringConstraintFunc {
public:
    void apply(Vec3& a, Vec3& b, float restLength) override;
};

class SpringSystem : public Object {
public:
    // The system owns the function objects; setting one destroys the previous one.
    // Without a force function masses keep the force they have; without a constraint
    // function springs do nothing.
    void setForceFunc(std::unique_ptr<SpringForceFunc> func) { forceFunc = std::move(func); }
    void setConstraintFunc(std::unique_ptr<SpringConstraintFunc> func) { constraintFunc = std::move(func); }

    // Appends a mass at rest; returns its index.
    int32_t addMass(const Vec3& position, bool pinned);
    // Joins two masses; returns the spring's index, or -1 (nothing added) when an index
    // is not a mass.
    int32_t addSpring(int32_t a, int32_t b, float restLength);
    // Moves a mass without giving it velocity (position and previous position both).
    // An index that is not a mass is ignored.
    void setMassPosition(int32_t index, const Vec3& position);

    // One step of |time - lastTime|: none below 0.001 (a repeated time does nothing),
    // otherwise clamped to [1/60, 1/15].
    void advance(float time);

    void applyForces();
    void integrate();
    void satisfyConstraints();

    std::vector<SpringMass> masses;
    std::vector<Spring> springs;
    std::unique_ptr<SpringForceFunc> forceFunc;
    std::unique_ptr<SpringConstraintFunc> constraintFunc;
    float lastTime = 0;
    float timeStep = 0; // of the current step, after clamping

    static constexpr float minimumStep = 0.001f;
    static constexpr float shortestStep = 1.0f / 60.0f;
    static constexpr float longestStep = 1.0f / 15.0f;
};
