// lyngsprett-capture as a user meets it: started from any folder it finds its data
// folder (or names the places it looked in), it reports its progress on long
// work, and a capture that is interrupted or refused by ffmpeg says why, exits non-zero
// and leaves no half-written video behind.
#include "RunProgram.h"
#include "parts/Schedule.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class CaptureProgram : public testing::Test {
protected:
    void SetUp() override
    {
        folder = testing::TempDir() + "capture-program-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the build's capture program from the test's own folder, far from the build.
    ProgramResult capture(const std::vector<std::string>& arguments, const SignalWhen& interrupt = {}) const
    {
        return runProgram(CAPTURE_PROGRAM, arguments, folder.string(), interrupt);
    }

    // What is left in the test's folder.
    std::vector<std::string> leftOver() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

} // namespace

TEST_F(CaptureProgram, RunsFromAnyFolderAndWritesWhereItWasAsked)
{
    // The first frame of a scene: a still needs its scene's history only.
    const ProgramResult result = capture({"--still", "368", "--out", "shots", "--size", "64x36"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(folder / "shots" / "beat-368.00.png"));
    // A log gets the finished progress line.
    EXPECT_TRUE(contains(result.err, " (100.0 %), ")) << result.err;
}

TEST_F(CaptureProgram, StillsAtAScenePlusBeatsAndAtATimeAreNamedAfterTheirBeats)
{
    const ProgramResult result = capture({"--still", "diruv+8,2:40", "--out", "shots", "--size", "160x90"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // 2:40 is 160 s of music at 140 beats a minute.
    char scenePlusEight[32];
    std::snprintf(scenePlusEight, sizeof scenePlusEight, "beat-%06.2f.png", double(sceneNamed("Diruv")->beats.start + 8));
    EXPECT_TRUE(fs::exists(folder / "shots" / scenePlusEight)) << scenePlusEight;
    EXPECT_TRUE(fs::exists(folder / "shots" / "beat-373.33.png"));
}

TEST_F(CaptureProgram, WithoutADataFolderItNamesBothPlacesItLookedIn)
{
    const fs::path lonely = folder / "lonely";
    const ProgramResult result =
        runProgram(copyProgram(CAPTURE_PROGRAM, lonely, false), {"--still", "380", "--out", "shots"}, folder.string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contains(result.err, "no data folder beside the program (" + (lonely / "data").string())) << result.err;
    EXPECT_TRUE(contains(result.err, (folder / "share/lyngsprett/data").string())) << result.err;
    EXPECT_FALSE(fs::exists(folder / "shots")); // nothing is made before the data is found
}

TEST_F(CaptureProgram, AShortVideoReportsProgressAndTakesItsNameOnlyWhenDone)
{
    const ProgramResult result =
        capture({"--video", "short.mp4", "--from", "368", "--to", "378", "--fps", "10", "--size", "64x36"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(contains(result.err, " (100.0 %), ")) << result.err;
    EXPECT_EQ(leftOver(), std::vector<std::string>{"short.mp4"});
    EXPECT_GT(fs::file_size(folder / "short.mp4"), 1000u);
}

TEST_F(CaptureProgram, AnInterruptedVideoSaysSoAndLeavesNothingBehind)
{
    const struct {
        const char* name;
        int signal;
        bool whileLoading;
        const char* message;
    } cases[] = {
        {"SIGINT while loading", SIGINT, true, "interrupted (SIGINT) while loading; nothing was written"},
        {"SIGINT while encoding", SIGINT, false, "stopped by SIGINT after"},
        {"SIGTERM while encoding", SIGTERM, false, "stopped by SIGTERM after"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path partial = folder / "show.partial.mp4";
        // Loading has begun once the program says so, encoding once ffmpeg has created its file.
        const SignalWhen interrupt{c.signal, [&](const std::string& err) {
                                       return c.whileLoading ? contains(err, "loading the show") : fs::exists(partial);
                                   }};
        const ProgramResult result = capture({"--video", "show.mp4", "--size", "64x36"}, interrupt);
        EXPECT_EQ(result.exitCode, 128 + c.signal) << result.err;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        EXPECT_TRUE(leftOver().empty());
    }
}

TEST_F(CaptureProgram, AVideoFfmpegRefusesFailsWithTheReasonAndLeavesNothingBehind)
{
    // An unwritable place is found before the show loads.
    std::ofstream(folder / "file") << "not a folder";
    ProgramResult result = capture({"--video", "file/show.mp4", "--size", "64x36"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contains(result.err, "cannot write " + (folder / "file/show.mp4").string() + ": Not a directory"))
        << result.err;
    fs::remove(folder / "file");

    // An ffmpeg without the encoder: its own line, then the capture's.
    const fs::path tools = folder / "tools";
    fs::create_directories(tools);
    std::ofstream(tools / "ffmpeg") << "#!/bin/sh\necho \"Unknown encoder 'libx264'\" >&2\nexit 1\n";
    fs::permissions(tools / "ffmpeg", fs::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (tools.string() + ":" + path).c_str(), 1);
    result = capture({"--video", "show.mp4", "--from", "368", "--to", "378", "--fps", "10", "--size", "64x36"});
    setenv("PATH", path.c_str(), 1);
    fs::remove_all(tools);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contains(result.err, "Unknown encoder 'libx264'")) << result.err;
    EXPECT_TRUE(contains(result.err, "lyngsprett-capture: ffmpeg")) << result.err;
    EXPECT_TRUE(leftOver().empty());
}
