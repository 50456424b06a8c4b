// The show program from the outside: what --help and --list print, that a wrong command
// line is refused before anything starts, that without a data folder the show names the
// places it looked in and exits non-zero, and that a stop signal while it loads ends it.
#include "parts/ShowPosition.h"
#include "tests/tools/RunProgram.h"

#include <gtest/gtest.h>

#include <signal.h>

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
                             "--list", "Escape", "F11", "Alt+Enter", "space", "PageUp"})
        EXPECT_TRUE(contains(result.out, item)) << item;
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.back(), '\n');
}

TEST(ShowCommand, ListPrintsTheSchedule)
{
    const ProgramResult result = show({"--list"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, scheduleListing());
}

TEST(ShowCommand, AWrongLineExitsWithStatusTwoAndTheUsage)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--size", "800by600"}, {"--windowd"}, {"--from"}, {"--from", "1:75"}}) {
        const ProgramResult result = show(arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.err.rfind("lyngsprett: ", 0), 0u) << result.err;
        EXPECT_TRUE(contains(result.err, "usage: lyngsprett")) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(ShowCommand, WithoutADataFolderTheShowNamesBothPlacesItLookedIn)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const fs::path lonely = testing::TempDir() + "show-without-data";
    const ProgramResult result = runProgram(copyProgram(SHOW_PROGRAM, lonely, false), {"--size", "64x36"}, SHOW_BUILD_DIR);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contains(result.err, "lyngsprett: no data folder beside the program (" + (lonely / "data").string()))
        << result.err;
    EXPECT_TRUE(contains(result.err, (lonely.parent_path() / "share/lyngsprett/data").string())) << result.err;
    fs::remove_all(lonely);
}

TEST(ShowCommand, AStopSignalWhileLoadingEndsTheShowAtOnceWithTheSignalsStatus)
{
    // An audio driver that does not exist makes the show say, as it starts loading, that
    // it plays without sound: the signal goes out on that line. Should the loading finish
    // before the signal lands, the show stops at its first frame with the same status.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string previousDriver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path folder = testing::TempDir() + "show-stopped-while-loading";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const SignalWhen interrupt{signal, [](const std::string& err) { return contains(err, "playing without sound"); }};
        const ProgramResult result = runProgram(SHOW_PROGRAM, {"--size", "64x36"}, folder.string(), interrupt);
        EXPECT_EQ(result.killedBy, 0);
        EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
        EXPECT_TRUE(contains(result.err, signal == SIGINT ? "SIGINT" : "SIGTERM")) << result.err;
        EXPECT_TRUE(fs::is_empty(folder)) << "the show left files behind";
        fs::remove_all(folder);
    }
    if (driver)
        setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
