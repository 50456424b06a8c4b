// The show program from the outside: a start-up that fails (here: no music beside it) ends
// the process with a non-zero exit code and the line that names what failed, so scripts
// and the user both see it.
#include "tests/tools/RunProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

TEST(ShowExit, AFailedStartUpExitsNonZeroNamingTheFailure)
{
    // Without a display the setup dialog cannot open and the show goes on with its
    // defaults, on the offscreen video driver this test program already uses.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The child keeps the GL driver's allocations to its end, like this program.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const std::string empty = testing::TempDir() + "show-exit";
    mkdir(empty.c_str(), 0755);

    const ProgramResult result = runProgram(SHOW_PROGRAM, {}, empty);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("lyngsprett: the music file \"data/music/Haustdans-Tone_Smed.mp3\""), std::string::npos)
        << result.err;
}
