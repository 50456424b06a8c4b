/*
 * Checks the helpers for working on the show by hand: the frame rate average, the position text,
 * seeking by key and the marked loop. They are called with plain beats and key codes, so no window
 * or music is needed. Positions and lengths are in beats, and seconds appear just in the frame
 * rate and the readout.
 */
#include "app/Authoring.h"
#include "content/show/Show.h"
#include "parts/Schedule.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

TEST(FpsRing, SamplesAreFramesPerSecondOfMusicTime)
{
    FpsRing ring;
    // The rate is in beats per millisecond, so this is how many beats pass during one frame at 60
    // frames per second.
    const float sixtiethOfASecond = showBeatRate * 1000.0f / 60.0f;
    ring.addFrame(sixtiethOfASecond, showBeatRate);
    EXPECT_NEAR(ring.samples[0], 60.0f, 0.01f);
    // Samples never written count as zero in the mean.
    EXPECT_NEAR(ring.mean(), 60.0f / 16, 0.01f);
    EXPECT_EQ(ring.index, 1);
}

TEST(FpsRing, PausedFramesAddNoSample)
{
    FpsRing ring;
    // A frame that advances no beats has no finite rate, so the ring must skip it.
    ring.addFrame(0, showBeatRate);
    EXPECT_EQ(ring.index, 0);
    EXPECT_EQ(ring.mean(), 0);
}

TEST(FpsRing, WrapsAfterSixteenSamples)
{
    FpsRing ring;
    const float thirtieth = showBeatRate * 1000.0f / 30.0f;
    for (int i = 0; i < 16; ++i)
        ring.addFrame(thirtieth, showBeatRate);
    EXPECT_EQ(ring.index, 0);
    EXPECT_NEAR(ring.mean(), 30.0f, 0.01f);
    // This overwrites the oldest sample, giving (15 * 30 + 60) / 16 = 31.875.
    ring.addFrame(thirtieth / 2, showBeatRate); // one frame at 60
    EXPECT_EQ(ring.index, 1);
    EXPECT_NEAR(ring.mean(), 30.0f + 30.0f / 16, 0.01f);
}

TEST(Readout, ThePositionLineNamesTheScenePlaying)
{
    // Beat, the music's time in seconds (seven beats every three seconds), then the scene.
    EXPECT_EQ(positionReadout(0), "Beat 0.00 Time 0.00 Intro");
    EXPECT_EQ(positionReadout(70), "Beat 70.00 Time 30.00 Intro");
    // Before the music is heard and after the show's end no scene plays.
    EXPECT_EQ(positionReadout(-0.05f), "Beat -0.05 Time -0.02");
    EXPECT_EQ(positionReadout(showLength), "Beat 560.00 Time 240.00");
    // Each scene from its first beat to just before the next one's.
    for (const ScheduledPart& scene : showScenes())
        for (float beat : {scene.beats.start, scene.beats.end - 0.01f}) {
            const std::string line = positionReadout(beat);
            // The name is whatever follows the last space, so this check needs scene names without
            // spaces. With no scene playing it would find the time instead.
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), scene.name) << line;
        }
}

TEST(Authoring, SeekBaseRoundsToTheNearestEighthHalvesUp)
{
    struct Case {
        float beat, base;
    };
    // 1.0625 is 8.5 eighths and goes up to 9, giving 1.125; -0.0625 is -0.5 eighths and goes up to
    // 0. Eighths are exact as floats, so no tolerance is needed.
    const Case cases[] = {
        {1.0f, 1.0f}, {1.06f, 1.0f}, {1.0625f, 1.125f}, {1.07f, 1.125f}, {0.1f, 0.125f}, {-0.0625f, 0.0f}, {-0.2f, -0.25f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seekBase(c.beat), c.base) << c.beat;
}

TEST(Authoring, SeekTargets)
{
    struct Case {
        const char* name;
        int32_t key;
        float base;
        int32_t repeat;
        std::optional<float> target;
    };
    // The step is an eighth for arrows and a beat for page keys, times the repeat count: 10 + 3 *
    // 0.125 = 10.375. An empty target means no seek, which differs from seeking to 0.
    const Case cases[] = {
        {"right by an eighth", KeyCode::Right, 10.0f, 1, 10.125f},
        {"right repeated", KeyCode::Right, 10.0f, 3, 10.375f},
        {"left by an eighth", KeyCode::Left, 10.0f, 1, 9.875f},
        {"left from the first eighth lands on 0", KeyCode::Left, 0.125f, 1, 0.0f},
        {"left never goes negative", KeyCode::Left, 0.0f, 1, 0.0f},
        {"page up by a beat", KeyCode::PageUp, 3.5f, 1, 4.5f},
        {"page down by two", KeyCode::PageDown, 3.5f, 2, 1.5f},
        {"page down stops at 0", KeyCode::PageDown, 0.5f, 1, 0.0f},
        {"other keys do not seek", KeyCode::Up, 3.0f, 1, std::nullopt},
        {"space does not seek", KeyCode::Space, 3.0f, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seekTarget(c.key, c.base, c.repeat), c.target) << c.name;
}

TEST(Authoring, LoopMarkedBackwardsStillRunsForward)
{
    const LoopRange swapped = orderedLoop({40, 12});
    EXPECT_EQ(swapped.start, 12);
    EXPECT_EQ(swapped.end, 40);
    const LoopRange kept = orderedLoop({0, 560});
    EXPECT_EQ(kept.start, 0);
    EXPECT_EQ(kept.end, 560);
}
