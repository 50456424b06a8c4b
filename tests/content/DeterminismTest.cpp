// Two generations give the same bytes: each generator step runs again into a scratch
// folder and every file it writes must equal the one the build put into the data folder.
#include "tests/content/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct Step {
    const char* name;
    std::string command; // run with the scratch folder wherever {} stands
    const char* folder;  // data subfolder the step's files are compared with; "" = by extension
};

// Names the step in test listings instead of dumping its bytes.
void PrintTo(const Step& step, std::ostream* os)
{
    *os << step.name;
}

std::string withFolder(std::string command, const std::string& folder)
{
    for (size_t at = command.find("{}"); at != std::string::npos; at = command.find("{}", at + folder.size()))
        command.replace(at, 2, folder);
    return command;
}

class Determinism : public ::testing::TestWithParam<Step> {};

TEST_P(Determinism, RegeneratingGivesIdenticalFiles)
{
    const Step& step = GetParam();
    const fs::path scratch = fs::temp_directory_path() / (std::string("lyn_regen_") + step.name + "_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    ASSERT_EQ(std::system(withFolder(step.command, scratch.string()).c_str()), 0);
    int compared = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(scratch)) {
        SCOPED_TRACE(e.path().filename().string());
        const std::vector<uint8_t> fresh = readBytes(e.path().string());
        const std::string file = e.path().filename().string();
        const std::string folder = *step.folder ? step.folder : (e.path().extension() == ".rmsh" ? "models" : "scenes");
        const std::vector<uint8_t> built = readBytes(dataPath(folder + "/" + file));
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == built);
        ++compared;
    }
    EXPECT_GT(compared, 0);
    fs::remove_all(scratch);
}

const std::string textures = std::string(MAKE_TEXTURES) + " {group} {} " + LETTERING_FONT + " " + SIGN_FONT;

std::string textureStep(const char* group)
{
    std::string c = textures;
    return c.replace(c.find("{group}"), 7, group);
}

std::string sceneStep(const char* group)
{
    return std::string(MAKE_SCENE) + group + " {} {}";
}

INSTANTIATE_TEST_SUITE_P(Textures, Determinism,
                         ::testing::Values(Step{"materials", textureStep("materials"), "textures"},
                                           Step{"folk", textureStep("folk"), "textures"},
                                           Step{"figures", textureStep("figures"), "textures"},
                                           Step{"effects", textureStep("effects"), "textures"},
                                           Step{"cubes", textureStep("cubes"), "textures"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Meshes and scene files land in one scratch folder; each is compared with its own
// data subfolder by extension.
INSTANTIATE_TEST_SUITE_P(Scenes, Determinism,
                         ::testing::Values(Step{"intro", sceneStep("intro"), ""}, Step{"rudu", sceneStep("rudu"), ""},
                                           Step{"rirazo", sceneStep("rirazo"), ""}, Step{"viroduverer", sceneStep("viroduverer"), ""},
                                           Step{"diruv", sceneStep("diruv"), ""}, Step{"davov", sceneStep("davov"), ""},
                                           Step{"sky", sceneStep("sky"), ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
