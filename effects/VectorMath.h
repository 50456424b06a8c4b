// Small Vec3 arithmetic for the effects: sums, scaling, dot and cross products and a
// normalisation that never divides by zero. Matrices and transforms live in
// scene/Matrix.h; this only adds what the simulations and mesh builders need.
#pragma once

#include "scene/Matrix.h"
#include "scene/Scalar.h"

#include <cmath>

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3& operator+=(Vec3& a, const Vec3& b) { return a = a + b; }
inline Vec3& operator-=(Vec3& a, const Vec3& b) { return a = a - b; }
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vec3& a, const Vec3& b) { return !(a == b); }

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float lengthSquared(const Vec3& a) { return dot(a, a); }
inline float length(const Vec3& a) { return std::sqrt(lengthSquared(a)); }

// The unit vector along `a`, or `fallback` when `a` has no direction (zero length), so a
// degenerate input never turns into NaN.
inline Vec3 normalizedOr(const Vec3& a, const Vec3& fallback)
{
    float squared = lengthSquared(a);
    if (!(squared > 0.0f) || !std::isfinite(squared))
        return fallback;
    return a * (1.0f / std::sqrt(squared));
}
inline Vec3 normalized(const Vec3& a) { return normalizedOr(a, Vec3{}); }

inline float clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

