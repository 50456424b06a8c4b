// Pi and the smooth step, written once for every layer of the show and for the content
// generators. Plain numbers only; vectors and matrices are elsewhere.
#pragma once

constexpr double piDouble = 3.14159265358979323846;
constexpr float pi = float(piDouble);
constexpr float twoPi = 2 * pi;

// S(t) = t^2 (3 - 2t): the smooth ramp from 0 to 1 over t in [0, 1] (the caller clamps t).
template <class T>
constexpr T smoothRamp(T t)
{
    return t * t * (3 - 2 * t);
}

// 0 up to edge0, 1 from edge1 on, the smooth ramp between.
inline float smoothstep(float edge0, float edge1, float x)
{
    const float t = (x - edge0) / (edge1 - edge0);
    return smoothRamp(t < 0 ? 0.0f : (t > 1 ? 1.0f : t));
}
