// The show program from the outside: what --help prints, that a wrong command line is
// refused before anything starts, and that without a data folder beside it the show
// names the folder it looked for and exits non-zero.
#include "tests/tools/RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

ProgramResult show(const std::vector<std::string>& arguments)
{
    return runProgram(SHOW_PROGRAM, arguments, testing::TempDir());
}

} // namespace

TEST(ShowCommand, HelpListsTheOptionsAndTheKeys)
{
    const ProgramResult result = show({"--help"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* item : {"--size", "--fullscreen", "--windowed", "--vsync", "--no-vsync", "--samples", "--from",
                             "Escape", "space", "PageUp"})
        EXPECT_TRUE(contains(result.out, item)) << item;
}

TEST(ShowCommand, AWrongLineExitsWithStatusTwoAndTheUsage)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--size", "800by600"}, {"--windowd"}, {"--from"}}) {
        const ProgramResult result = show(arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.err.rfind("lyngsprett: ", 0), 0u) << result.err;
        EXPECT_TRUE(contains(result.err, "usage: lyngsprett")) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(ShowCommand, WithoutADataFolderBesideItTheShowNamesTheFolderItLookedFor)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const fs::path lonely = testing::TempDir() + "show-without-data";
    const ProgramResult result = runProgram(copyProgram(SHOW_PROGRAM, lonely, false), {"--size", "64x36"}, SHOW_BUILD_DIR);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contains(result.err, "lyngsprett: no data folder at " + (lonely / "data").string())) << result.err;
    fs::remove_all(lonely);
}
