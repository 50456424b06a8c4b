// Positions as people give them: beats, times on the music's clock and scene names with
// offsets, each refused form with a line that says what was wrong and what is accepted,
// and the schedule as it is listed.
#include "parts/Schedule.h"
#include "parts/ShowPosition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only for names the schedule holds: the result of sceneNamed is dereferenced without a check.
float startOf(const char* scene)
{
    return sceneNamed(scene)->beats.start;
}

} // namespace

// A time converts as seconds * 7 / 3, so 0:30 is beat 70 and 2:40 is beat 373.33. Scene names
// match in any case, and the show's end is itself an accepted position, both as a beat and as
// 4:00.
TEST(ShowPosition, BeatsTimesAndScenes)
{
    // 140 beats a minute: seven beats every three seconds.
    const struct {
        std::string text;
        float beat;
    } cases[] = {
        {"0", 0},
        {"372.5", 372.5f},
        {std::to_string(int(showLength)), showLength},
        {"0:00", 0},
        {"0:30", 70},
        {"2:40", 160 * 7 / 3.0f},
        {"1:00.5", 60.5f * 7 / 3},
        {"4:00", showLength},
        {"Diruv", startOf("Diruv")},
        {"diruv", startOf("Diruv")},
        {"DIRUV+8", startOf("Diruv") + 8},
        {"davov+2.5", startOf("Davov") + 2.5f},
        {"viroduverer+0", startOf("Viroduverer")},
        {"intro", 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a parse that returns true without setting the beat
        // fails the comparison.
        float beat = -1;
        std::string error;
        EXPECT_TRUE(parseShowPosition(c.text, beat, error)) << c.text << ": " << error;
        EXPECT_NEAR(beat, c.beat, 1e-3f) << c.text;
    }
}

// The refusals fall into groups: no known form, a bad offset after the plus, a malformed time, and
// a well-formed position outside the show. The last group is judged after conversion: davov+161 is
// 400 + 161 = 561, past 560, and 4:00.1 is about beat 560.2. The Overlay is refused as a name
// although the schedule holds it.
TEST(ShowPosition, RefusedFormsSayWhatWasWrongAndWhatIsAccepted)
{
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "no position given"},
        {"nowhere", "'nowhere' is no beat, time or scene"},
        {"overlay", "'overlay' is no beat, time or scene"},
        {"nan", "'nan' is no beat, time or scene"},
        {"inf", "'inf' is no beat, time or scene"},
        {"12 ", "'12 ' is no beat, time or scene"},
        {"diruv-4", "'diruv-4' is no beat, time or scene"},
        {"diruv+", "'diruv+' has no number of beats after the +"},
        {"diruv+x", "'diruv+x' has no number of beats after the +"},
        {"diruv+-2", "'diruv+-2' has no number of beats after the +"},
        {"diruv+1e2", "'diruv+1e2' has no number of beats after the +"},
        {"1:75", "'1:75' has more than 59 seconds"},
        {"-1:00", "'-1:00' is no time"},
        {"1:5", "'1:5' is no time"},
        {"1:050", "'1:050' is no time"},
        {"2:40.", "'2:40.' is no time"},
        {"1.5:00", "'1.5:00' is no time"},
        {"1:00:00", "'1:00:00' is no time"},
        {"-1", "'-1' lies before the show"},
        {"-0.5", "'-0.5' lies before the show"},
        {"560.5", "'560.5' lies after the show's end"},
        {"4:00.1", "'4:00.1' lies after the show's end"},
        {"davov+161", "'davov+161' lies after the show's end"},
    };
    for (const auto& c : cases) {
        float beat = 0;
        std::string error;
        EXPECT_FALSE(parseShowPosition(c.text, beat, error)) << c.text;
        // The message is the reason, then "; give " and the accepted forms. If the separator is
        // missing, substr returns the whole message and the reason check fails with the full text
        // shown.
        const size_t give = error.find("; give ");
        EXPECT_EQ(error.substr(0, give), c.reason);
        // One line, naming every accepted form and the scenes by name.
        ASSERT_NE(give, std::string::npos) << error;
        // Searched from the separator on, so a word quoted from the refused input cannot pass for
        // one of the accepted forms.
        const std::string accepted = error.substr(give);
        for (const char* part : {"a beat 0 to 560", "M:SS or M:SS.s up to 4:00.0", "Intro", "Davov", "+BEATS"})
            EXPECT_NE(accepted.find(part), std::string::npos) << part << " in: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Beats become seconds by 3 / 7: beat 128 is 54.857 s, shown as 0:54.9. Rounding has to come
// before the split into minutes and seconds, or 59.96 s would show as 0:60.0.
TEST(ShowPosition, MusicTimeRoundsToTheNearestTenthAcrossTheMinute)
{
    const struct {
        float beat;
        const char* time;
    } cases[] = {
        {0, "0:00.0"},
        {128, "0:54.9"},
        {59.96f * 7 / 3, "1:00.0"}, // 59.96 s rounds up into the next minute
        {160 * 7 / 3.0f, "2:40.0"},
        {showLength, "4:00.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(musicTime(c.beat), c.time) << c.beat;
}

// The last column holds the last whole beat inside the half-open range, while the end column is
// the time of the range's end. Intro therefore lists 127 but ends at 0:54.9, the time of beat 128,
// where Rudu starts. The comparison is exact, so column widths and the final newline count too.
TEST(ShowPosition, TheScheduleListsEachSceneWithItsBeatsAndTimes)
{
    EXPECT_EQ(scheduleListing(), "scene        first  last   start     end\n"
                                 "Intro            0   127  0:00.0  0:54.9\n"
                                 "Rudu           128   191  0:54.9  1:22.3\n"
                                 "Rirazo         192   262  1:22.3  1:52.7\n"
                                 "Viroduverer    263   367  1:52.7  2:37.7\n"
                                 "Diruv          368   399  2:37.7  2:51.4\n"
                                 "Davov          400   559  2:51.4  4:00.0\n");
}
