// scene_stills and lyngsprett-capture step the same frame clock: a still the scene tool
// draws from its scene's start is the frame the capture writes for that beat, byte for
// byte, even where the picture depends on what earlier frames drew (a particle cloud
// captured and stepped in the scene's render).
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(SceneStills, AStillFromTheScenesStartIsTheCapturesFrame)
{
    // Two beats into the first word's dissolve (scale-x's last key at beat 20): the
    // cloud has been captured and stepped by twenty frames drawn before the still.
    const fs::path root = testing::TempDir() + "scene-stills";
    fs::remove_all(root);
    fs::create_directories(root / "stills");
    const ProgramResult captured = runProgram(
        CAPTURE_PROGRAM, {"--still", "22", "--out", (root / "capture").string(), "--size", "160x90", "--fps", "10"},
        SHOW_BUILD_DIR);
    ASSERT_EQ(captured.exitCode, 0) << captured.err;
    const ProgramResult still = runProgram(
        SCENE_STILLS_PROGRAM, {"Intro", (root / "stills").string(), "160x90", "22", "--warmup", "22", "--fps", "10"},
        SHOW_BUILD_DIR);
    ASSERT_EQ(still.exitCode, 0) << still.err;
    const std::string capture = fileBytes((root / "capture" / "beat-022.00.png").string());
    ASSERT_FALSE(capture.empty());
    EXPECT_TRUE(capture == fileBytes((root / "stills" / "intro-22.png").string()));
    fs::remove_all(root);
}
