#include "effects/Perlin.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

Perlin* sharedInstance = nullptr;

// The classic linear congruential rand of the Windows C runtime, seeded with 1 (its state
// when never seeded): state = state * 214013 + 2531011, draw = (state >> 16) & 0x7FFF.
// The show's tables came from that unseeded rand; a generator of our own reproduces them
// exactly on every C library, where the platform's rand would differ.
class TableSequence {
public:
    int32_t draw()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFFu);
    }
    // A draw mapped to [-1, 1) in steps of 1/4096.
    float gradientComponent() { return static_cast<float>(draw() % 8192 - 4096) / 4096.0f; }

private:
    uint32_t state = 1;
};

template <int N>
void scaleToUnit(float (&v)[N])
{
    float squared = 0;
    for (float c : v)
        squared += c * c;
    if (squared == 0.0f)
        return;
    float length = std::sqrt(squared);
    for (float& c : v)
        c /= length;
}

} // namespace

Perlin& Perlin::instance()
{
    if (!sharedInstance)
        sharedInstance = new Perlin;
    return *sharedInstance;
}

void Perlin::destroyInstance()
{
    delete sharedInstance;
    sharedInstance = nullptr;
}

void Perlin::init()
{
    TableSequence sequence;
    for (int32_t i = 0; i < tableSize; ++i) {
        perm[i] = i;
        gradient1[i] = sequence.gradientComponent();
        for (float& c : gradient2[i])
            c = sequence.gradientComponent();
        scaleToUnit(gradient2[i]);
        for (float& c : gradient3[i])
            c = sequence.gradientComponent();
        scaleToUnit(gradient3[i]);
    }
    for (int32_t i = tableSize - 1; i > 0; --i) {
        int32_t j = sequence.draw() % tableSize;
        int32_t kept = perm[i];
        perm[i] = perm[j];
        perm[j] = kept;
    }
    for (int32_t i = 0; i < tableSize + 2; ++i) {
        perm[tableSize + i] = perm[i];
        gradient1[tableSize + i] = gradient1[i];
        for (int c = 0; c < 2; ++c)
            gradient2[tableSize + i][c] = gradient2[i][c];
        for (int c = 0; c < 3; ++c)
            gradient3[tableSize + i][c] = gradient3[i][c];
    }
}

float Perlin::noise1(float x) const
{
    float t = x + 4096.0f;
    // From 2^24 on every float is an integer, where the noise is 0; answering that
    // directly also keeps huge, infinite or NaN input out of the integer conversion.
    if (!(std::fabs(t) < 16777216.0f))
        return 0.0f;
    int32_t lattice = static_cast<int32_t>(t);
    int32_t b0 = lattice & 0xFF;
    int32_t b1 = (b0 + 1) & 0xFF;
    float r0 = t - static_cast<float>(lattice);
    float r1 = r0 - 1.0f;
    float s = smoothRamp(r0);
    float u = r0 * gradient1[perm[b0]];
    float v = r1 * gradient1[perm[b1]];
    return u + s * (v - u);
}
