// The show's numbers and its schedule: the scenes' ranges cover the show end to end, item
// ranges hold both their ends, the scheduled scenes play in order on their ranges with
// the Overlay last over the whole show, and the scene lookups honour half-open ranges and
// find each scene by its own scene file.
#include "parts/Schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

TEST(ShowNumbers, SceneRangesFollowOneAnotherOverTheWholeShow)
{
    float previousEnd = showRange.start;
    for (const BeatRange& scene : sceneRanges) {
        EXPECT_EQ(scene.start, previousEnd);
        EXPECT_LT(scene.start, scene.end);
        previousEnd = scene.end;
    }
    EXPECT_EQ(previousEnd, showRange.end);
}

TEST(ShowNumbers, ItemRangesHoldBothEnds)
{
    constexpr IndexRange lamps{17, 24};
    std::vector<int> walked;
    for (int item : lamps)
        walked.push_back(item);
    EXPECT_EQ(walked, (std::vector<int>{17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(lamps.count(), 8);
    EXPECT_TRUE(lamps.contains(17) && lamps.contains(24));
    EXPECT_FALSE(lamps.contains(16) || lamps.contains(25));
    EXPECT_EQ((IndexRange{3, 3}).count(), 1);
}

TEST(Schedule, ScenesPlayInOrderOnTheirRangesAndTheOverlayComesLast)
{
    float previousEnd = showRange.start;
    for (const ScheduledPart& scene : showScenes()) {
        EXPECT_GE(scene.beats.start, previousEnd) << scene.name;
        const bool aSceneRange = std::any_of(std::begin(sceneRanges), std::end(sceneRanges), [&](const BeatRange& r) {
            return r.start == scene.beats.start && r.end == scene.beats.end;
        });
        EXPECT_TRUE(aSceneRange) << scene.name;
        previousEnd = scene.beats.end;
    }
    const std::vector<ScheduledPart>& schedule = showSchedule();
    ASSERT_EQ(schedule.size(), showScenes().size() + 1);
    EXPECT_EQ(std::string(schedule.back().name), "Overlay");
    EXPECT_EQ(schedule.back().beats.start, showRange.start);
    EXPECT_EQ(schedule.back().beats.end, showRange.end);
}

TEST(Schedule, SceneAtHonoursHalfOpenRanges)
{
    for (const ScheduledPart& scene : showScenes()) {
        EXPECT_EQ(sceneAt(scene.beats.start), &scene) << scene.name;
        EXPECT_EQ(sceneAt(std::nextafter(scene.beats.end, 0.0f)), &scene) << scene.name;
        const ScheduledPart* next = sceneAt(scene.beats.end);
        EXPECT_TRUE(next == nullptr || next->beats.start == scene.beats.end) << scene.name;
    }
    EXPECT_EQ(sceneAt(-1), nullptr);
    EXPECT_EQ(sceneAt(showLength), nullptr);
}

TEST(Schedule, EachSceneIsFoundByTheSceneFileItReads)
{
    for (const ScheduledPart& scene : showScenes()) {
        ASSERT_NE(scene.sceneFile, nullptr) << scene.name;
        EXPECT_EQ(sceneReading(scene.sceneFile), &scene) << scene.name;
    }
    EXPECT_EQ(sceneReading("overlay_1.png"), nullptr);
    EXPECT_EQ(showSchedule().back().sceneFile, nullptr) << "the Overlay reads no scene file";
}
