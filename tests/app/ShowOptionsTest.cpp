// The show's command line: which lines start the show without the dialog and with what
// settings, and which are refused with a reason before anything starts.
#include "app/ShowOptions.h"
#include "parts/Schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the argument list as main would receive it and returns the parser's verdict. The vector
// comes by value so the program name can be put in front without touching the caller's row, and
// the strings are only pointed to, never copied here.
bool parse(std::vector<const char*> arguments, ShowOptions& options, std::string& error)
{
    // Index 0 holds the program name, so the first real argument stands at index 1. The vector has
    // no null pointer after the last entry, unlike main's argv, so the count passed on the next
    // line is the only end marker.
    arguments.insert(arguments.begin(), "lyngsprett");
    return parseShowOptions(int(arguments.size()), arguments.data(), options, error);
}

// The record the show fills before the dialog would open.
WindowSettings defaults()
{
    WindowSettings record;
    // Set so that a full-screen line has something to turn off: the --fullscreen row below expects
    // false, the windowed rows expect this true to survive.
    record.alwaysOnTop = true;
    return record;
}

} // namespace

TEST(ShowOptions, NoArgumentsOpenTheDialog)
{
    ShowOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_TRUE(options.useDialog);
    EXPECT_FALSE(options.help);
}

// Runs each line through both steps the show uses: parsing into ShowOptions, then applying those
// to a settings record. The start beat is not part of the record and is read from the options
// themselves.
TEST(ShowOptions, OptionsFillTheSettingsRecordInsteadOfTheDialog)
{
    struct Case {
        std::vector<const char*> arguments;
        int32_t width, height, samples;
        bool fullscreen, verticalSync, alwaysOnTop;
        float from;
    };
    const WindowSettings base = defaults();
    // Rows without --size expect the record's own width and height, whatever these are, while the
    // sample count of 1 is written out and so pinned. A time turns into beats at 140 a minute:
    // 0:30 is 30 * 140 / 60 = 70. The scene lookup is dereferenced while the table is built, so
    // the schedule must hold a scene of that name.
    const Case cases[] = {
        {{"--size", "800x600", "--windowed", "--from", "368"}, 800, 600, 1, false, false, true, 368},
        {{"--fullscreen", "--vsync", "--samples", "4"}, base.width, base.height, 4, true, true, false, 0},
        // The last of two contrary options holds.
        {{"--vsync", "--no-vsync", "--fullscreen", "--windowed"}, base.width, base.height, 1, false, false, true, 0},
        {{"--from", "559.5"}, base.width, base.height, 1, false, false, true, 559.5f},
        // Positions by name and time, as everywhere a beat is taken.
        {{"--from", "Diruv+4"}, base.width, base.height, 1, false, false, true, sceneNamed("Diruv")->beats.start + 4},
        {{"--from", "0:30"}, base.width, base.height, 1, false, false, true, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        ShowOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, options, error)) << error;
        EXPECT_FALSE(options.useDialog);
        // A fresh copy for each row, so that settings applied by one line cannot hide what the
        // next one fails to set.
        WindowSettings record = base;
        applyShowOptions(options, record);
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.height, c.height);
        EXPECT_EQ(record.samples, c.samples);
        EXPECT_EQ(record.fullscreen, c.fullscreen);
        EXPECT_EQ(record.verticalSync, c.verticalSync);
        EXPECT_EQ(record.alwaysOnTop, c.alwaysOnTop); // full screen is never also on top
        EXPECT_FLOAT_EQ(options.from, c.from);
    }
}

TEST(ShowOptions, ListAsksForTheSchedule)
{
    ShowOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--list"}, options, error)) << error;
    EXPECT_TRUE(options.list);
    EXPECT_FALSE(options.help);
}

// The word after --author is taken as its folder only if it is not itself an option: in the last
// row --from keeps its meaning and its value 368, and the folder stays empty.
TEST(ShowOptions, AuthorTakesAnOptionalFolder)
{
    const struct {
        std::vector<const char*> arguments;
        std::string folder;
        float from;
    } cases[] = {
        {{"--author"}, "", 0},
        {{"--author", "content/shaders/src"}, "content/shaders/src", 0},
        {{"--author", "--from", "368"}, "", 368},
    };
    for (const auto& c : cases) {
        ShowOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, options, error)) << error;
        EXPECT_TRUE(options.author);
        EXPECT_FALSE(options.useDialog);
        EXPECT_EQ(options.authorFolder, c.folder);
        // Exact comparison is enough here, as 0 and 368 are both represented exactly in a float.
        EXPECT_EQ(options.from, c.from);
    }
    // The other half of the rule: a line that never mentions --author must leave the flag off.
    ShowOptions plain;
    std::string error;
    ASSERT_TRUE(parse({"--windowed"}, plain, error));
    EXPECT_FALSE(plain.author);
}

// Without --shadows the choice stays Auto. The last row shows that auto can also be given by name
// and then overrides an earlier on, as the later of two options holds.
TEST(ShowOptions, ShadowsAreTheVendorsChoiceUnlessTheLineSaysOtherwise)
{
    const struct {
        std::vector<const char*> arguments;
        ShadowChoice shadows;
    } cases[] = {
        {{"--windowed"}, ShadowChoice::Auto},
        {{"--shadows", "on"}, ShadowChoice::On},
        {{"--shadows", "off", "--from", "368"}, ShadowChoice::Off},
        {{"--shadows", "on", "--shadows", "auto"}, ShadowChoice::Auto},
    };
    for (const auto& c : cases) {
        ShowOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, options, error)) << error;
        EXPECT_EQ(options.shadows, c.shadows) << c.arguments.back();
        EXPECT_FALSE(options.useDialog);
    }
}

TEST(ShowOptions, RejectedLinesSayWhy)
{
    // Several rows are values that a plain strtof or sscanf would let through: nan, a leading
    // space, and the rest after 800x600. The time 4:00 is refused for the same reason as beat 560,
    // since 240 * 140 / 60 = 560. The shadow words are matched with their case, so ON is no value.
    const struct {
        std::vector<const char*> arguments;
        const char* message;
    } cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"368"}, "unknown argument '368'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "800"}, "bad value '800' for --size"},
        {{"--size", "0x600"}, "bad value '0x600' for --size"},
        {{"--size", "800x600x2"}, "bad value '800x600x2' for --size"},
        {{"--samples", "3"}, "bad value '3' for --samples"},
        // The show's end is a position, but nothing is left to play there.
        {{"--from", "560"}, "bad value '560' for --from: the show's end leaves nothing to play"},
        {{"--from", "4:00"}, "bad value '4:00' for --from: the show's end leaves nothing to play"},
        {{"--from", "-1"}, "bad value '-1' for --from: '-1' lies before the show"},
        {{"--from", "nan"}, "bad value 'nan' for --from: 'nan' is no beat, time or scene"},
        {{"--from", " 12"}, "bad value ' 12' for --from: ' 12' is no beat, time or scene"},
        {{"--from", "diruv+x"}, "bad value 'diruv+x' for --from: 'diruv+x' has no number of beats after the +"},
        {{"--shadows"}, "--shadows needs a value"},
        {{"--shadows", "yes"}, "bad value 'yes' for --shadows"},
        {{"--shadows", "ON"}, "bad value 'ON' for --shadows"},
    };
    // The whole message is compared up to the list of accepted forms. Where an error has no such
    // list, find returns npos and substr keeps the full text, so one comparison serves all rows.
    for (const auto& c : cases) {
        ShowOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.arguments, options, error)) << c.message;
        // A refused position goes on to list what is accepted.
        EXPECT_EQ(error.substr(0, error.find("; give ")), c.message);
    }
}
