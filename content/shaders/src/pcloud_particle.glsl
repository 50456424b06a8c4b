// A cloud particle as the capture, the update and the draw share it: its position (xyz,
// model units) and age (w, in lifetimes; empty is w < 0). The source's colour rides in the
// five lowest mantissa bits of x, y and z, a shift far below a sprite's size. A particle
// rests where it was captured until restAge, which the capture's seeds stagger it up to,
// so the object keeps its shape at first and crumbles away over that time.
const float restAge = 0.3;

float withBits(float v, uint bits)
{
    uint u = floatBitsToUint(v);
    // Zero (or a denormal the GPU may flush) keeps no bits: a tiny normal number does.
    if ((u & 0x7f800000u) == 0u)
        u = floatBitsToUint(1e-20);
    return uintBitsToFloat((u & ~31u) | bits);
}

vec3 withColour(vec3 p, vec3 colour)
{
    uvec3 c = uvec3(clamp(colour, 0.0, 1.0) * 31.0 + 0.5);
    return vec3(withBits(p.x, c.r), withBits(p.y, c.g), withBits(p.z, c.b));
}

vec3 colourOf(vec3 p)
{
    return vec3(floatBitsToUint(p) & uvec3(31u)) / 31.0;
}
