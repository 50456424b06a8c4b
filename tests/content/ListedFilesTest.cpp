// A generator step checked against the files the build lists for it: a listed file that
// the step does not write fails the step, even when an earlier run left one there.
#include "content/gen/FileWriting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ListedFiles : ::testing::Test {
    const fs::path folder = fs::temp_directory_path() / ("lyn_listed_" + std::to_string(::getpid()));
    const std::string a = (folder / "a.rmsh").string();
    const std::string b = (folder / "b.lws").string();

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(ListedFiles, PassOnlyWhenTheStepWritesEveryOne)
{
    const auto writes = [](std::vector<std::string> paths, bool result) {
        return [paths, result] {
            for (const std::string& path : paths)
                writeFileBytes(path, {1, 2, 3});
            return result;
        };
    };
    struct Case {
        const char* label;
        std::function<bool()> step;
        bool ok;
    };
    const Case cases[] = {
        {"writes both", writes({a, b}, true), true},
        {"misses one that an earlier run left", writes({a}, true), false},
        {"fails", writes({a, b}, false), false},
    };
    for (const Case& c : cases) {
        writeFileBytes(b, {9}); // as an earlier run left it
        EXPECT_EQ(writeListedFiles({a, b}, c.step), c.ok) << c.label;
    }
}

} // namespace
