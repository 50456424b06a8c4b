// The Debian package of the build, made by cpack as a user would make it: its Depends are
// package names only, those of the libraries the programs link among them, it recommends
// ffmpeg for the capture's videos, and it holds the programs, the whole data folder, a
// desktop entry whose program and icon it also holds, and no file that names the build.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path data = fs::path("usr") / "share" / "lyngsprett" / "data";

// One package made for the whole suite, and unpacked.
class Package : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = fs::path(testing::TempDir()) / "package";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const ProgramResult made = runProgram(
            CPACK_PROGRAM, {"-G", "DEB", "--config", std::string(SHOW_BUILD_DIR) + "/CPackConfig.cmake", "-B", folder.string()},
            folder.string());
        ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
        for (const auto& entry : fs::directory_iterator(folder))
            if (std::regex_match(entry.path().filename().string(), std::regex("lyngsprett_.*\\.deb")))
                deb = entry.path();
        ASSERT_FALSE(deb.empty()) << made.out;
        const ProgramResult unpacked = runProgram(DPKG_DEB_PROGRAM, {"--extract", deb.string(), root().string()}, folder.string());
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    void SetUp() override { ASSERT_FALSE(deb.empty()) << "no package was made"; }

    static fs::path root() { return folder / "root"; }

    static std::string field(const std::string& name)
    {
        const ProgramResult shown = runProgram(DPKG_DEB_PROGRAM, {"--field", deb.string(), name}, folder.string());
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        return shown.out.substr(0, shown.out.find_last_not_of('\n') + 1);
    }

    // The files under a folder, by their paths relative to it.
    static std::set<std::string> filesUnder(const fs::path& top)
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(top))
            if (!entry.is_directory())
                files.insert(entry.path().lexically_relative(top).string());
        return files;
    }

    // The value of `key=` in the desktop entry.
    static std::string desktopValue(const std::string& key)
    {
        std::istringstream lines(fileBytes((root() / "usr/share/applications/lyngsprett.desktop").string()));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        return "";
    }

    static inline fs::path folder, deb;
};

} // namespace

TEST_F(Package, DependsAreTheLinkedLibrariesPackagesAndNothingOfTheBuild)
{
    const std::string depends = field("Depends");
    for (const char* package : {"libsdl2-2.0-0", "libmpg123-0", "libgtk-3-0", "libegl1", "fonts-dejavu-core"})
        EXPECT_TRUE(std::regex_search(depends, std::regex(std::string("(^|, )") + package + "( |,|$)")))
            << package << " in " << depends;
    // Each entry is a package name with an optional version, or alternatives of such.
    const std::regex entry(R"([a-z0-9][a-z0-9+.-]+( \((<<|<=|=|>=|>>) [^ ()/]+\))?( \| .+)?)");
    std::istringstream entries(depends);
    for (std::string item; std::getline(entries >> std::ws, item, ',');) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(std::regex_match(item, entry));
        EXPECT_FALSE(contains(item, SHOW_BUILD_DIR));
    }
    EXPECT_EQ(field("Recommends"), "ffmpeg");
}

TEST_F(Package, HoldsBothProgramsAndTheWholeDataFolder)
{
    for (const char* program : {"lyngsprett", "lyngsprett-capture"})
        EXPECT_TRUE(fs::is_regular_file(root() / "usr/bin" / program)) << program;
    EXPECT_EQ(filesUnder(root() / data), filesUnder(fs::path(SHOW_BUILD_DIR) / "data"));
    // Everything lies under /usr, where a package's files belong.
    for (const auto& entry : fs::directory_iterator(root()))
        EXPECT_EQ(entry.path().filename(), "usr");
}

TEST_F(Package, TheDesktopEntryStartsAPackagedProgramWithAPackagedIcon)
{
    const std::string program = desktopValue("Exec"), icon = desktopValue("Icon");
    EXPECT_TRUE(fs::is_regular_file(root() / "usr/bin" / program)) << program;
    // A hicolor icon's folder names its size; the picture must have it.
    const fs::path icons = root() / "usr/share/icons/hicolor";
    int found = 0;
    for (const auto& size : fs::directory_iterator(icons)) {
        const fs::path file = size.path() / "apps" / (icon + ".png");
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const auto [width, height] = pngSize(fileBytes(file.string()));
        EXPECT_EQ(size.path().filename().string(), std::to_string(width) + "x" + std::to_string(height));
        ++found;
    }
    EXPECT_GT(found, 0) << "no icon named " << icon;
}

TEST_F(Package, NoFileNamesTheBuildTree)
{
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        if (entry.is_symlink()) {
            EXPECT_FALSE(contains(fs::read_symlink(entry.path()).string(), SHOW_BUILD_DIR)) << entry.path();
        } else if (entry.is_regular_file()) {
            EXPECT_FALSE(contains(fileBytes(entry.path().string()), SHOW_BUILD_DIR)) << entry.path();
        }
    }
}
