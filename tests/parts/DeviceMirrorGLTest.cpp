// The device's mirror checked on a real scene: Diruv drawn through the mirror and drawn
// with every state sent to GL regardless must give the same pixels. A pass that changes
// GL state behind the device's back, or a comparison that skips a real change, shows up
// here as a picture that differs.
#include "parts/Diruv.h"
#include "parts/bench/ShowHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

// Small enough for a quick test, wide like the show.
constexpr int32_t W = 320;
constexpr int32_t H = 180;

// The first differing byte and how many differ.
struct Difference {
    size_t count = 0;
    size_t first = 0;
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (d.count++ == 0)
            d.first = i;
    }
    return d;
}

TEST(DeviceMirror, DiruvLooksTheSameWithEveryStateSent)
{
    // The show's data folder, found as beside the program.
    ASSERT_EQ(chdir(LYN_BUILD_DIR), 0);
    ShowHarness show(W, H);
    ASSERT_TRUE(show.ready()) << show.error;
    Ref<Diruv> diruv(new Diruv);
    ASSERT_TRUE(diruv->init());

    for (float beat : {369.0f, 376.0f, 388.0f, 399.0f}) {
        // Both pictures follow a frame at the same beat; the first follows one drawn
        // through the mirror, as every frame of the show does.
        show.frame(*diruv, beat);
        show.frame(*diruv, beat);
        const std::vector<uint8_t> mirrored = show.pixels();
        show.device->alwaysSend = true;
        show.frame(*diruv, beat);
        show.device->alwaysSend = false;
        const std::vector<uint8_t> sent = show.pixels();

        ASSERT_EQ(mirrored.size(), sent.size());
        const Difference d = compare(mirrored, sent);
        EXPECT_EQ(d.count, 0u) << "beat " << beat << ": first at pixel (" << d.first / 3 % W << ", "
                               << d.first / 3 / W << ") from the top left";
    }
}

} // namespace
