// The show over a damaged copy of its data folder: one file of each kind deleted, cut in
// half and replaced by 64 random bytes. Every damage ends the start-up with a line that
// names the file and a non-zero exit, except a cut JPEG, which is read as far as it goes
// and shown with a warning that names it.
#include "tests/tools/RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

enum class Damage { Deleted, CutInHalf, RandomBytes };

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void damage(const fs::path& path, Damage how)
{
    const std::string whole = fileBytes(path);
    switch (how) {
    case Damage::Deleted: fs::remove(path); break;
    case Damage::CutInHalf: writeBytes(path, whole.substr(0, whole.size() / 2)); break;
    case Damage::RandomBytes: {
        std::mt19937 random(64);
        std::string noise(64, '\0');
        for (char& c : noise)
            c = char(random());
        writeBytes(path, noise);
        break;
    }
    }
}

const char* nameOf(Damage how)
{
    return how == Damage::Deleted ? "deleted" : how == Damage::CutInHalf ? "cut in half" : "random bytes";
}

class DamagedData : public testing::Test {
protected:
    // A copy of the show and its data of the case's own (ctest may run another suite
    // over the same build at once); each case restores its file.
    void SetUp() override
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        show = copyProgram(SHOW_PROGRAM, testing::TempDir() + "damaged-data-" + name, true);
    }
    void TearDown() override { fs::remove_all(fs::path(show).parent_path()); }

    // The show started near its end, so an undamaged start-up plays a moment and ends.
    ProgramResult runShow() const
    {
        return runProgram(show, {"--size", "64x36", "--windowed", "--from", "559.5"}, testing::TempDir());
    }

    std::string show;
};

} // namespace

TEST_F(DamagedData, EveryDamagedFileIsNamedAndNeverShown)
{
#if defined(__SANITIZE_ADDRESS__)
    // The table starts the whole show thirty times, minutes under the sanitizers; there
    // the readers meet damaged bytes in their own tests and fuzz targets instead.
    GTEST_SKIP() << "checked in the plain build";
#endif
    const char* const files[] = {
        "models/sky-1.rmsh",       "scenes/diruv.lws",         "textures/skog_cubemap.dds",
        "textures/gudbrandsdal.png", "textures/ansikter.jpg",  "shaders/blit.vs",
        "shaders/deferred_pointlight.fs", "music/Haustdans-Tone_Smed.mp3", "fonts/consola.ttf",
        "fonts/Old_Script.ttf",
    };
    const fs::path data = fs::path(show).parent_path() / "data";
    for (const char* file : files) {
        const std::string original = fileBytes(data / file);
        for (Damage how : {Damage::Deleted, Damage::CutInHalf, Damage::RandomBytes}) {
            SCOPED_TRACE(std::string(file) + ", " + nameOf(how));
            damage(data / file, how);
            const ProgramResult result = runShow();
            writeBytes(data / file, original);
            // The JPEG reader completes a cut file on purpose; it warns instead.
            const bool warnedOnly = how == Damage::CutInHalf && fs::path(file).extension() == ".jpg";
            EXPECT_EQ(result.exitCode != 0, !warnedOnly) << "exit " << result.exitCode << "\n" << result.err;
            EXPECT_NE(result.err.find(std::string("data/") + file), std::string::npos) << result.err;
        }
    }
}

TEST_F(DamagedData, TheUndamagedCopyPlaysAndEnds)
{
    const ProgramResult result = runShow();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
}
