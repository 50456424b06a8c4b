// lyngsprett-capture from the outside, where no window is needed: what --help and --list
// print, and that a wrong command line or an unusable output folder ends with a message and a
// non-zero exit before anything is rendered.
#include "RunProgram.h"
#include "parts/ShowPosition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ProgramResult capture(const std::vector<std::string>& arguments)
{
    return runProgram(CAPTURE_PROGRAM, arguments, testing::TempDir());
}

} // namespace

TEST(CaptureCommand, HelpListsEveryOption)
{
    const ProgramResult result = capture({"--help"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* option : {"--still", "--out", "--storyboard", "--video", "--size", "--fps", "--from", "--to", "--every", "--list"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.back(), '\n');
}

TEST(CaptureCommand, ListPrintsTheSchedule)
{
    const ProgramResult result = capture({"--list"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, scheduleListing());
}

TEST(CaptureCommand, WrongLinesExitNonZeroWithTheReason)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "nothing to capture"},
        {{"--still", "12", "--out", "shots", "--fast"}, 2, "unknown option '--fast'"},
        {{"--storyboard", "board.png", "--size", "640x"}, 2, "bad value '640x' for --size"},
        {{"--still", "diruv+x", "--out", "shots"}, 2, "bad value 'diruv+x' for --still: "},
        {{"--still", "12", "--out", "/proc/capture/shots"}, 1, "cannot create /proc/capture/shots"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = capture(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.rfind("lyngsprett-capture: ", 0), 0u) << result.err;
    }
}
