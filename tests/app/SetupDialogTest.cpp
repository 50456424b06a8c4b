/*
 * Exercises the setup dialog's logic without opening a window: the tests stand in for the viewer
 * by setting its public fields and calling its click handler. Each test builds a record, hands it
 * to a dialog, and calls open() with a list of display modes, which fills the lines and selections
 * from that record. Choices are made after open(), and run() then writes them back into the same
 * record, so the record must outlive the dialog.
 */
#include "app/SetupDialog.h"

#include <gtest/gtest.h>

namespace {

// The record the show opens the dialog with.
WindowSettings callersRecord()
{
    // Fields not set here keep their defaults, and the tests lean on them: 1024 * 768, one sample,
    // windowed, no vertical sync.
    WindowSettings record;
    record.title = "Lyngsprett / Tindesol";
    record.alwaysOnTop = false;
    return record;
}

// Two entries probe the size limits: 639 * 480 is dropped although 640 * 480 stays, and 800 * 399
// is dropped for its height alone.
const std::vector<DisplayMode> typicalDisplay = {
    {640, 480, 32},  {640, 480, 16},   {800, 600, 32},   {1024, 768, 32},
    {1024, 768, 32}, {1280, 720, 32},  {1920, 1080, 32}, {1024, 768, 32},
    {320, 240, 32},  {1280, 1024, 16}, {800, 399, 32},   {639, 480, 32},
};

} // namespace

TEST(SetupDialog, ResolutionLinesDropFilteredModesAndConsecutiveRepeats)
{
    WindowSettings record = callersRecord();
    SetupDialog dialog(record);
    dialog.open(typicalDisplay);
    // 16-bit and too small modes never appear; the doubled 1024 * 768 shows once, while
    // the same size reappearing later in the enumeration gets a second line.
    EXPECT_EQ(dialog.resolutionLines, (std::vector<std::string>{"640 * 480", "800 * 600", "1024 * 768", "1280 * 720",
                                                                "1920 * 1080", "1024 * 768"}));
    // The last line matching the record stays selected.
    EXPECT_EQ(dialog.resolutionSelection, 5);
}

TEST(SetupDialog, OpensWithTheCallersRecord)
{
    WindowSettings record = callersRecord();
    SetupDialog dialog(record);
    dialog.open({{1024, 768, 32}, {1024, 768, 32}});
    EXPECT_EQ(dialog.resolutionLines, (std::vector<std::string>{"1024 * 768"}));
    EXPECT_EQ(dialog.resolutionSelection, 0);
    EXPECT_FALSE(dialog.fullscreenChecked);
    EXPECT_FALSE(dialog.alwaysOnTopChecked);
    EXPECT_TRUE(dialog.alwaysOnTopEnabled);
    EXPECT_FALSE(dialog.verticalSyncChecked);
    EXPECT_EQ(dialog.sampleLines, (std::vector<std::string>{"1x", "2x", "4x", "8x", "16x", "32x"}));
    EXPECT_EQ(dialog.sampleSelection, 0);
}

TEST(SetupDialog, OpeningStateFollowsTheRecord)
{
    WindowSettings record = callersRecord();
    record.fullscreen = true;
    record.alwaysOnTop = true;
    record.verticalSync = true;
    record.samples = 3; // not a choice: no line selected
    record.width = 800;
    record.height = 600;
    SetupDialog dialog(record);
    dialog.open(typicalDisplay);
    // Counted in the filtered lines, not in the enumeration: 800 * 600 is the third mode but the
    // second line, as the 16-bit 640 * 480 before it is gone.
    EXPECT_EQ(dialog.resolutionSelection, 1);
    EXPECT_TRUE(dialog.fullscreenChecked);
    // Greyed out, but its check mark stays as the record had it.
    EXPECT_TRUE(dialog.alwaysOnTopChecked);
    EXPECT_FALSE(dialog.alwaysOnTopEnabled);
    EXPECT_TRUE(dialog.verticalSyncChecked);
    EXPECT_EQ(dialog.sampleSelection, -1);
}

TEST(SetupDialog, FullscreenAndAlwaysOnTopExcludeEachOther)
{
    WindowSettings record = callersRecord();
    SetupDialog dialog(record);
    dialog.open(typicalDisplay);
    dialog.alwaysOnTopChecked = true;
    // Unlike opening with a fullscreen record, a click clears the check mark, and leaving full
    // screen enables the box again without restoring it.
    dialog.fullscreenClicked(true);
    EXPECT_FALSE(dialog.alwaysOnTopChecked);
    EXPECT_FALSE(dialog.alwaysOnTopEnabled);
    dialog.fullscreenClicked(false);
    EXPECT_TRUE(dialog.alwaysOnTopEnabled);
    EXPECT_FALSE(dialog.alwaysOnTopChecked);
}

TEST(SetupDialog, RunWritesTheChosenValues)
{
    WindowSettings record = callersRecord();
    SetupDialog dialog(record);
    dialog.open(typicalDisplay);
    dialog.resolutionSelection = 4;
    dialog.fullscreenClicked(true);
    dialog.verticalSyncChecked = true;
    dialog.sampleSelection = 3;
    dialog.run();
    EXPECT_EQ(record.width, 1920);
    EXPECT_EQ(record.height, 1080);
    EXPECT_TRUE(record.fullscreen);
    EXPECT_FALSE(record.alwaysOnTop);
    EXPECT_TRUE(record.verticalSync);
    EXPECT_EQ(record.samples, 8);
    // Fields the dialog does not show are never touched.
    EXPECT_EQ(record.title, "Lyngsprett / Tindesol");
    EXPECT_EQ(record.colorBits, 32);
    EXPECT_EQ(record.depthBits, 24);
    EXPECT_EQ(record.stencilBits, 8);
    EXPECT_EQ(record.glVersionLevel, 4);
}

TEST(SetupDialog, RunWithoutSelectedLinesKeepsTheRecordsValues)
{
    WindowSettings record = callersRecord();
    record.width = 1111; // no mode of that size
    record.samples = 4;
    SetupDialog dialog(record);
    // With no modes there is no line to select, so run() has no size to write and 1111 * 768 must
    // survive.
    dialog.open({});
    EXPECT_TRUE(dialog.resolutionLines.empty());
    EXPECT_EQ(dialog.resolutionSelection, -1);
    dialog.sampleSelection = -1; // the viewer typed text into the samples field
    dialog.run();
    EXPECT_EQ(record.width, 1111);
    EXPECT_EQ(record.height, 768);
    EXPECT_EQ(record.samples, 4);
}

TEST(SetupDialog, ListsAtMost4096Modes)
{
    std::vector<DisplayMode> many;
    // Every mode passes the filter and no two are equal, so only the cap shortens the list. The
    // 4096th mode has i = 4095, hence width 640 + 4095 = 4735.
    for (int i = 0; i < 5000; ++i)
        many.push_back({640 + i, 480, 32});
    WindowSettings record = callersRecord();
    SetupDialog dialog(record);
    dialog.open(many);
    ASSERT_EQ(dialog.displayModeList.size(), 4096u);
    EXPECT_EQ(dialog.resolutionLines.back(), "4735 * 480");
}
