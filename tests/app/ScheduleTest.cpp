// The show's schedule: scenes in play order without overlaps inside the show's 560 beats,
// the Overlay last over the whole show, and the scene lookup the capture labels with.
#include "app/Lyngsprett.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(Schedule, ScenesPlayInOrderAndTheOverlayComesLast)
{
    float previousEnd = 0;
    for (const ScheduledPart& scene : showScenes()) {
        EXPECT_GE(scene.start, previousEnd) << scene.name;
        EXPECT_LT(scene.start, scene.end) << scene.name;
        EXPECT_LE(scene.end, 560) << scene.name;
        previousEnd = scene.end;
    }
    const std::vector<ScheduledPart>& schedule = showSchedule();
    ASSERT_EQ(schedule.size(), showScenes().size() + 1);
    EXPECT_EQ(std::string(schedule.back().name), "Overlay");
    EXPECT_EQ(schedule.back().start, 0);
    EXPECT_EQ(schedule.back().end, 560);
}

TEST(Schedule, SceneAtHonoursHalfOpenRanges)
{
    for (const ScheduledPart& scene : showScenes()) {
        EXPECT_EQ(sceneAt(scene.start), &scene) << scene.name;
        EXPECT_EQ(sceneAt(std::nextafter(scene.end, 0.0f)), &scene) << scene.name;
        const ScheduledPart* next = sceneAt(scene.end);
        EXPECT_TRUE(next == nullptr || next->start == scene.end) << scene.name;
    }
    EXPECT_EQ(sceneAt(-1), nullptr);
    EXPECT_EQ(sceneAt(560), nullptr);
}
