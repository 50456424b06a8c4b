// Vec: the small vector and placement maths of the mesh and scene generators. World
// space is the show's: right-handed, y up. A Placement is an affine map (rotation-scale
// block plus translation) that puts a part into its mesh or scene.
#pragma once

#include <cmath>

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(Vec3 a)
{
    const float l = length(a);
    return l > 1e-12f ? a * (1.0f / l) : Vec3{0.0f, 1.0f, 0.0f};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Placement {
    // Columns of the linear part and the translation.
    Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1}, t{0, 0, 0};

    Vec3 point(Vec3 p) const { return ax * p.x + ay * p.y + az * p.z + t; }
    Vec3 vector(Vec3 v) const { return ax * v.x + ay * v.y + az * v.z; }
    // Normals transform by the inverse transpose; for the uniform and axis scales used
    // here the cofactor form is exact up to length, which normalising removes.
    Vec3 normal(Vec3 n) const
    {
        const Vec3 cx = cross(ay, az), cy = cross(az, ax), cz = cross(ax, ay);
        Vec3 r = cx * n.x + cy * n.y + cz * n.z;
        if (dot(cross(ax, ay), az) < 0.0f)
            r = -r;
        return normalize(r);
    }
    bool mirrors() const { return dot(cross(ax, ay), az) < 0.0f; }

    // `outer` after this: apply this placement first, then `outer`.
    Placement then(const Placement& outer) const
    {
        return {outer.vector(ax), outer.vector(ay), outer.vector(az), outer.point(t)};
    }

    static Placement translate(Vec3 v) { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, v}; }
    static Placement scale(Vec3 s) { return {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, {}}; }
    static Placement uniform(float s) { return scale({s, s, s}); }
    // Turn about y by `a` radians: +z turns towards +x.
    static Placement yaw(float a)
    {
        const float c = std::cos(a), s = std::sin(a);
        return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}, {}};
    }
    // Turn about x: +y turns towards +z.
    static Placement pitch(float a)
    {
        const float c = std::cos(a), s = std::sin(a);
        return {{1, 0, 0}, {0, c, s}, {0, -s, c}, {}};
    }
    // Turn about z: +x turns towards +y.
    static Placement roll(float a)
    {
        const float c = std::cos(a), s = std::sin(a);
        return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {}};
    }
};

// Scale, then turn (roll, pitch, yaw), then move: the usual way to set a part down.
inline Placement place(Vec3 at, float yaw = 0.0f, Vec3 scale = {1, 1, 1}, float pitch = 0.0f, float roll = 0.0f)
{
    return Placement::scale(scale).then(Placement::roll(roll)).then(Placement::pitch(pitch)).then(Placement::yaw(yaw)).then(Placement::translate(at));
}
