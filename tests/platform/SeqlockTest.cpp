/*
 * Loads from a Seqlock cell while another thread stores 200000 records, and checks that no load
 * mixes two records or steps back to an older one.
 */
#include "platform/Seqlock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
struct Triple {
    uint64_t a, b, c;
};
} // namespace

TEST(Seqlock, ReadersNeverSeeAMixOfTwoRecords)
{
    // Zero already fits b = ~a and c = 7a, so a load before the first store counts as whole.
    Seqlock<Triple> cell(Triple{0, ~uint64_t(0), 0});
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (uint64_t i = 1; i <= 200000; ++i)
            cell.store(Triple{i, ~i, i * 7});
        done = true;
    });
    uint64_t torn = 0, last = 0, backwards = 0;
    while (!done) {
        const Triple t = cell.load();
        torn += t.b != ~t.a || t.c != t.a * 7;
        backwards += t.a < last;
        last = t.a;
    }
    writer.join();
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(backwards, 0u);
    EXPECT_EQ(cell.load().a, 200000u);
}
