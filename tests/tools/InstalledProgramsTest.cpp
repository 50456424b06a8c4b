// The programs as an install lays them out: `cmake --install` into a scratch root puts
// them in bin/ with no run path into the build and their data folder under share/; the
// installed capture, started far from both trees, finds that folder and draws a still.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TEST(InstalledPrograms, TheInstalledCaptureFindsItsDataUnderShareAndDrawsAStill)
{
    const fs::path root = fs::path(testing::TempDir()) / "install-root";
    fs::remove_all(root);
    std::string pattern = (fs::temp_directory_path() / "lyn-elsewhere-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path elsewhere = pattern;

    const ProgramResult install = runProgram(
        CMAKE_PROGRAM, {"-E", "env", "DESTDIR=" + root.string(), CMAKE_PROGRAM, "--install", SHOW_BUILD_DIR, "--prefix", "/usr"},
        elsewhere.string());
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const fs::path programs = root / "usr" / "bin";
    EXPECT_TRUE(fs::is_directory(root / "usr" / "share" / "lyngsprett" / "data" / "shaders"));
    EXPECT_FALSE(fs::exists(programs / "data"));

    for (const char* program : {"lyngsprett", "lyngsprett-capture"}) {
        SCOPED_TRACE(program);
        const ProgramResult header = runProgram(READELF_PROGRAM, {"--dynamic", (programs / program).string()}, elsewhere.string());
        ASSERT_EQ(header.exitCode, 0) << header.err;
        EXPECT_FALSE(contains(header.out, "RPATH") || contains(header.out, "RUNPATH")) << header.out;
    }

    const ProgramResult capture = runProgram((programs / "lyngsprett-capture").string(),
                                             {"--still", "368", "--size", "160x90", "--out", "shots"}, elsewhere.string());
    ASSERT_EQ(capture.exitCode, 0) << capture.err;
    EXPECT_EQ(pngSize(fileBytes((elsewhere / "shots" / "beat-368.00.png").string())), std::make_pair(160, 90));
    fs::remove_all(root);
    fs::remove_all(elsewhere);
}
