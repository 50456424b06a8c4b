// The file watcher on a real folder: which saves come out, when (only after the quiet
// period, one change per burst), from folders made later, and what a folder that cannot
// be watched says.
#include "platform/FileWatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lyn-watch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root + "/shaders");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& name, const std::string& text) const { std::ofstream(root + "/" + name) << text; }

    std::string root;
    const FileWatcher::Clock::time_point start = FileWatcher::Clock::now();
};

using Paths = std::vector<std::string>;

} // namespace

TEST_F(FileWatcherTest, EachKindOfSaveComesOutOnceAfterTheQuietPeriod)
{
    write("shaders/kept.fs", "a");
    write("shaders/gone.fs", "a");
    write("shaders/old.vs", "a");
    FileWatcher watcher(root, 100ms);
    ASSERT_TRUE(watcher.watching()) << watcher.error();

    // An editor's save in steps: emptied, written twice; a copy renamed over; a deletion.
    write("shaders/kept.fs", "");
    write("shaders/kept.fs", "b");
    write("shaders/kept.fs", "bc");
    write("shaders/new.tmp", "x");
    fs::rename(root + "/shaders/new.tmp", root + "/shaders/old.vs");
    fs::remove(root + "/shaders/gone.fs");
    write("top.lws", "LWSC");

    EXPECT_EQ(watcher.poll(start + 50ms), Paths{}) << "still inside the quiet period";
    EXPECT_EQ(watcher.poll(start + 150ms),
              (Paths{"shaders/gone.fs", "shaders/kept.fs", "shaders/new.tmp", "shaders/old.vs", "top.lws"}));
    EXPECT_EQ(watcher.poll(start + 1s), Paths{}) << "each change comes out once";
}

TEST_F(FileWatcherTest, FoldersMadeLaterAreWatchedToo)
{
    FileWatcher watcher(root, 0ms);
    ASSERT_TRUE(watcher.watching());
    fs::create_directories(root + "/scenes");
    watcher.poll();
    write("scenes/diruv.lws", "LWSC");
    EXPECT_EQ(watcher.poll(), Paths{"scenes/diruv.lws"});
}

TEST_F(FileWatcherTest, AFolderThatCannotBeWatchedSaysSo)
{
    write("file", "x");
    for (const std::string& path : {root + "/missing", root + "/file"}) {
        FileWatcher watcher(path);
        EXPECT_FALSE(watcher.watching());
        EXPECT_NE(watcher.error().find(path), std::string::npos) << watcher.error();
        EXPECT_EQ(watcher.poll(), Paths{});
    }
}
