// Who owns which bit of a node's pass mask (Node::passMask, and the mask a walk of the
// graph is made with), written in one place so that no two walks share a bit by accident.
// The walks themselves live with their passes; this only hands out the bits.
#pragma once

#include <cstdint>

namespace passBits {

// A node in every walk, the shadow maps' included.
constexpr int32_t every = -1;

// Bit i: the shadow map of shadow-casting light i, one walk each. The deferred renderer
// keeps at most this many shadow maps.
constexpr int shadowLightBits = 2;
constexpr int32_t shadowLight(int light)
{
    return int32_t(1u << light);
}

// Bit (number + offset) mod 32: the walk that captures the source of cloud burst `number`.
// A scene with shadow-casting lights starts its offset past their bits.
constexpr int32_t cloudEvent(int number, int offset)
{
    return int32_t(1u << ((number + offset) & 31));
}

// Bits 31 and 30: the Intro's mirrored walk (everything but the water) and its water. The
// Intro casts no shadows, and its bursts stay below bit 30.
constexpr int32_t introMirrored = int32_t(1u << 31);
constexpr int32_t introWater = int32_t(1u << 30);

static_assert((introMirrored & introWater) == 0, "the Intro's walks have a bit each");
static_assert(((introMirrored | introWater) & (shadowLight(shadowLightBits) - 1)) == 0,
              "the Intro's bits lie clear of the shadow lights'");

} // namespace passBits
