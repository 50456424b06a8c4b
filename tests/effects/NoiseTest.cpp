/*
 * Checks the signed random generator and the Perlin noise built on gradient tables. The generator
 * is compared step by step with a 64-bit model of its sequence. The table tests fill a fresh
 * Perlin through init and check the order of the random draws, the permutation and the copied
 * tails, while the noise tests sample noise1 for zeros, period, slope and bounds. The last test
 * works on the process-wide instance and destroys it again, so that no filled tables stay behind.
 */
#include "effects/Perlin.h"
#include "effects/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The first draws of the Windows C runtime's rand() when never seeded; the noise tables
// are built from this sequence.
constexpr int classicRandDraws[] = {41, 18467, 6334, 26500, 19169, 15724, 11478};

// Maps a draw to [-1, 1) in steps of 1/4096: 41 gives (41 - 4096) / 4096, about -0.99, and 18467
// leaves 2083 after the modulo, giving about -0.49.
float gradientValue(int draw) { return static_cast<float>(draw % 8192 - 4096) / 4096.0f; }

std::unique_ptr<Perlin> filledTables()
{
    auto perlin = std::make_unique<Perlin>();
    perlin->init();
    return perlin;
}

} // namespace

TEST(RandomSigned, DrawsFollowTheMultiplicativeSequence)
{
    uint32_t state = 1;
    uint64_t expectedState = 1;
    for (int i = 0; i < 2000; ++i) {
        float value = randomSigned(state);
        // The model needs 64 bits: the product stays below 2^47, and the modulo then reproduces
        // the wrap of a 32-bit state.
        expectedState = expectedState * 16807u % (uint64_t(1) << 32);
        ASSERT_EQ(state, expectedState);
        // The top 23 bits of the state become the fraction of a value in [-1, 1).
        double fraction = static_cast<double>((expectedState >> 9) & 0x7FFFFF) / double(1 << 22);
        // Exact equality is possible because each value is a multiple of 2^-22, which a float
        // holds without rounding. The first state, 16807, shifts down to 32, so the first draw is
        // -1 + 32 / 2^22.
        ASSERT_EQ(static_cast<double>(value), -1.0 + fraction) << "draw " << i;
        ASSERT_GE(value, -1.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST(Perlin, TablesStartFromTheClassicRandSequence)
{
    auto perlin = filledTables();
    EXPECT_EQ(perlin->gradient1[0], gradientValue(classicRandDraws[0]));

    float gx = gradientValue(classicRandDraws[1]), gy = gradientValue(classicRandDraws[2]);
    float length2 = std::sqrt(gx * gx + gy * gy);
    EXPECT_FLOAT_EQ(perlin->gradient2[0][0], gx / length2);
    EXPECT_FLOAT_EQ(perlin->gradient2[0][1], gy / length2);

    float g[3] = {gradientValue(classicRandDraws[3]), gradientValue(classicRandDraws[4]),
                  gradientValue(classicRandDraws[5])};
    float length3 = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(perlin->gradient3[0][c], g[c] / length3);

    // Entry 0 uses six draws, one for gradient1, two for gradient2 and three for gradient3, so the
    // seventh draw starts entry 1. Filling one whole table after another would break this.
    EXPECT_EQ(perlin->gradient1[1], gradientValue(classicRandDraws[6]));
}

TEST(Perlin, PermutationAndCopiedTails)
{
    auto perlin = filledTables();
    const int B = Perlin::tableSize;
    std::vector<int> seen(B, 0);
    for (int i = 0; i < B; ++i) {
        ASSERT_GE(perlin->perm[i], 0);
        ASSERT_LT(perlin->perm[i], B);
        ++seen[perlin->perm[i]];
    }
    // With B values all in range, a count of one for each proves that none is missing or doubled.
    for (int i = 0; i < B; ++i)
        ASSERT_EQ(seen[i], 1) << "value " << i;
    // The tail is two entries longer than the table. The last two rounds compare 2B with B and 2B
    // + 1 with B + 1, which already equal entries 0 and 1.
    for (int i = 0; i < B + 2; ++i) {
        ASSERT_EQ(perlin->perm[B + i], perlin->perm[i]);
        ASSERT_EQ(perlin->gradient1[B + i], perlin->gradient1[i]);
        ASSERT_EQ(perlin->gradient2[B + i][1], perlin->gradient2[i][1]);
        ASSERT_EQ(perlin->gradient3[B + i][2], perlin->gradient3[i][2]);
    }
    for (int i = 0; i < B; ++i) {
        ASSERT_GE(perlin->gradient1[i], -1.0f);
        ASSERT_LT(perlin->gradient1[i], 1.0f);
        float g = perlin->gradient3[i][0] * perlin->gradient3[i][0] + perlin->gradient3[i][1] * perlin->gradient3[i][1] +
                  perlin->gradient3[i][2] * perlin->gradient3[i][2];
        ASSERT_NEAR(g, 1.0f, 1e-5f) << "gradient " << i;
    }
}

TEST(Perlin, FreshInstancesFillIdenticalTables)
{
    // The second fill must restart the random sequence; continuing where the first stopped would
    // give different tables.
    auto a = filledTables();
    auto b = filledTables();
    EXPECT_EQ(std::memcmp(a->perm, b->perm, sizeof a->perm), 0);
    EXPECT_EQ(std::memcmp(a->gradient1, b->gradient1, sizeof a->gradient1), 0);
    EXPECT_EQ(std::memcmp(a->gradient2, b->gradient2, sizeof a->gradient2), 0);
    EXPECT_EQ(std::memcmp(a->gradient3, b->gradient3, sizeof a->gradient3), 0);
}

TEST(Perlin, NoiseIsZeroAtEveryInteger)
{
    auto perlin = filledTables();
    for (float x : {-4096.0f, -300.0f, -1.0f, 0.0f, 1.0f, 17.0f, 255.0f, 256.0f, 1000.0f, 5000.0f})
        EXPECT_EQ(perlin->noise1(x), 0.0f) << "x = " << x;
}

TEST(Perlin, NoiseRepeatsEvery256Units)
{
    auto perlin = filledTables();
    bool variesAtAll = false;
    // 37.40625 is 37 + 13/32, so x and x + 256 are both exact floats with the same fraction, and
    // the results can be compared for equality.
    for (float x = -4096.0f; x < 2000.0f; x += 37.40625f) { // a step with few fraction bits
        EXPECT_EQ(perlin->noise1(x + 256.0f), perlin->noise1(x)) << "x = " << x;
        variesAtAll = variesAtAll || perlin->noise1(x) != 0.0f;
    }
    // Without this, a noise function that returned zero everywhere would pass.
    EXPECT_TRUE(variesAtAll);
}

TEST(Perlin, NoiseLeavesEachLatticePointAlongItsGradient)
{
    // Near an integer k the curve is r0 * gradient: its slope there is the gradient the
    // permutation picks for k.
    auto perlin = filledTables();
    const float h = 1.0f / 1024.0f;
    for (int k : {0, 1, 5, 100, 255}) {
        // 4096 is a multiple of 256, so adding it leaves the masked index at k.
        float gradient = perlin->gradient1[perlin->perm[(k + 4096) & 0xFF]];
        EXPECT_NEAR(perlin->noise1(static_cast<float>(k) + h) / h, gradient, 1e-2f) << "k = " << k;
    }
}

TEST(Perlin, NoiseStaysBoundedAndFiniteEverywhere)
{
    auto perlin = filledTables();
    for (float x = -10.0f; x < 10.0f; x += 0.0137f) {
        float n = perlin->noise1(x);
        ASSERT_LE(std::fabs(n), 1.0f) << "x = " << x;
    }
    // 3e7 lies beyond 2^24, where floats no longer have a fraction, and -3e9 does not fit a 32-bit
    // integer. These and the non-finite inputs must give zero.
    for (float x : {3e7f, -3e9f, INFINITY, -INFINITY, NAN})
        EXPECT_EQ(perlin->noise1(x), 0.0f) << "x = " << x;
}

TEST(Perlin, ProcessWideInstanceLivesUntilDestroyed)
{
    Perlin& first = Perlin::instance();
    EXPECT_EQ(&Perlin::instance(), &first);
    // This holds only if nothing earlier in the process has filled the shared instance.
    EXPECT_EQ(first.gradient1[0], 0.0f); // unfilled until init
    first.init();
    EXPECT_NE(Perlin::instance().gradient1[0], 0.0f);
    Perlin::destroyInstance();
    // The reference `first` is dangling after the destroy, so the tables are reached through
    // instance() again, which makes a new unfilled object.
    EXPECT_EQ(Perlin::instance().gradient1[0], 0.0f);
    Perlin::destroyInstance();
}
