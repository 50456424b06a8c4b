// Where a program finds its data folder: beside it (a build tree) before the installed
// place relative to it, never something that is not a folder, and when neither is there,
// one line that names both places.
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A prefix with a bin/ folder for the program; each case lays out its own data folders.
class DataFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lyn-prefix-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        prefix = pattern;
        fs::create_directories(programs());
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path programs() const { return prefix / "bin"; }
    fs::path beside() const { return programs() / "data"; }
    fs::path installed() const { return (programs() / LYN_INSTALLED_DATA_FOLDER).lexically_normal(); }

    fs::path prefix;
};

enum Layout { Beside = 1, Installed = 2, BesideIsAFile = 4 };

} // namespace

TEST_F(DataFolder, TheFolderBesideTheProgramComesBeforeTheInstalledOne)
{
    const struct {
        const char* name;
        int layout;
        bool findsBeside;
    } cases[] = {
        {"beside only", Beside, true},
        {"installed only", Installed, false},
        {"both", Beside | Installed, true},
        {"a file named data beside, the installed folder", BesideIsAFile | Installed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(prefix);
        fs::create_directories(programs());
        if (c.layout & Beside)
            fs::create_directories(beside());
        if (c.layout & Installed)
            fs::create_directories(installed());
        if (c.layout & BesideIsAFile)
            std::ofstream(beside()) << "not a folder";
        std::string error;
        EXPECT_EQ(findDataFolder(programs().string(), error), (c.findsBeside ? beside() : installed()).string());
        EXPECT_EQ(error, "");
    }
}

TEST_F(DataFolder, WithoutEitherFolderTheErrorNamesBothPlaces)
{
    std::ofstream(beside()) << "not a folder";
    std::string error;
    EXPECT_EQ(findDataFolder(programs().string(), error), "");
    EXPECT_EQ(error, "no data folder beside the program (" + beside().string() + ") nor where an install puts it (" +
                         installed().string() + ")");
}
