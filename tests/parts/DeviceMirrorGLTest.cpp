// The device's mirror checked on the show itself: every scene, with the Overlay over it,
// drawn through the mirror and drawn with every state sent to GL regardless must give the
// same pixels. A pass that changes GL state behind the device's back, or a comparison
// that skips a real change, shows up here as a picture that differs.
#include "effects/Particles.h"
#include "parts/Schedule.h"
#include "parts/bench/ShowHarness.h"
#include "pipeline/Overlay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Small enough for a quick test, wide like the show.
constexpr int32_t W = 320;
constexpr int32_t H = 180;

// A beat inside each scene where most of its passes draw: Intro's mirrored clouds, Rudu's
// iron, Rirazo's roses and breaking tetrahedron over the flowing painting (whose
// feedback copy the second frame reads), Viroduverer's exhaust and leaves, Diruv's
// cracks, Davov's credits over the rain. Two frames are drawn at the beat, except in
// Intro: its cloud bursts due by the beat start one a frame, and its clouds settle only
// once the last has run a while, so forty frames bring both ways to the same clouds.
struct SceneBeat {
    const char* scene;
    float beat;
    int frames;
};
const SceneBeat sceneBeats[] = {
    {"Intro", 60, 40}, {"Rudu", 165, 2},  {"Rirazo", 245, 2},
    {"Viroduverer", 305, 2}, {"Diruv", 388, 2}, {"Davov", 506, 2},
};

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

class DeviceMirror : public ::testing::TestWithParam<SceneBeat> {
protected:
    static void SetUpTestSuite()
    {
        // The show's data folder, found as beside the program.
        ASSERT_EQ(chdir(LYN_BUILD_DIR), 0);
        show = std::make_unique<ShowHarness>(W, H);
    }
    static void TearDownTestSuite() { show.reset(); }

    // Frames at the beat from a freshly built scene and Overlay, each with every state
    // sent or through the mirror. Particles step and feedback effects read what the last
    // frame left, so a frame depends on the ones before it: both ways start from the same
    // history, the shared particle random numbers included.
    static std::vector<uint8_t> drawn(const ScheduledPart& entry, const SceneBeat& at, bool sendEverything)
    {
        Emitter::sharedRandomState = 1;
        Ref<Part> scene = entry.make();
        Ref<Part> overlay(new Overlay);
        EXPECT_TRUE(scene->init() && overlay->init()) << entry.name;
        show->device->alwaysSend = sendEverything;
        for (int frame = 0; frame < at.frames; ++frame)
            show->frame({scene.get(), overlay.get()}, at.beat);
        show->device->alwaysSend = false;
        return show->pixels();
    }

    static std::unique_ptr<ShowHarness> show;
};

std::unique_ptr<ShowHarness> DeviceMirror::show;

TEST_P(DeviceMirror, SceneLooksTheSameWithEveryStateSent)
{
    ASSERT_TRUE(show && show->ready()) << (show ? show->error : "no harness");
    const SceneBeat& c = GetParam();
    const ScheduledPart* entry = sceneNamed(c.scene);
    ASSERT_TRUE(entry) << c.scene;

    const std::vector<uint8_t> mirrored = drawn(*entry, c, false);
    const std::vector<uint8_t> sent = drawn(*entry, c, true);

    ASSERT_EQ(mirrored.size(), sent.size());
    const Difference d = compare(mirrored, sent);
    EXPECT_EQ(d.count, 0u) << c.scene << " at beat " << c.beat << ": first at pixel (" << d.first / 3 % W << ", "
                           << d.first / 3 / W << ") from the top left, " << d.count << " bytes differ";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, DeviceMirror, ::testing::ValuesIn(sceneBeats),
                         [](const ::testing::TestParamInfo<SceneBeat>& info) { return std::string(info.param.scene); });

} // namespace
