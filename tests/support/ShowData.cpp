/*
 * Moves the whole test program into the build folder before the first test and frees the device
 * and the show's resources after the last. The fixtures build on each other: the GL context comes
 * first, then the device, then the resources, and the scratch-folder fixture changes folder only
 * after that. The free functions run a frame, read its result back, search a scene's tree and cut
 * scene files short.
 */
#include "tests/support/ShowData.h"

#include "assets/ResourceRegistry.h"
#include "effects/Perlin.h"
#include "tests/support/GLReadback.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Initialising this pointer registers the environment during static initialisation, ahead of the
// test run; googletest owns the object and deletes it.
const ::testing::Environment* const showData = ::testing::AddGlobalTestEnvironment(new ShowDataEnvironment);

void collect(Node* node, const std::function<bool(Node&)>& test, std::vector<Node*>& out)
{
    // Siblings are walked by the loop and children by recursion, so a node comes before its
    // children and the stack grows with the tree's depth, not its width.
    for (; node; node = node->nextSibling.get()) {
        if (test(*node))
            out.push_back(node);
        collect(node->firstChild.get(), test, out);
    }
}

} // namespace

void ShowDataEnvironment::SetUp()
{
    ASSERT_EQ(chdir(LYN_BUILD_DIR), 0);
}

void ShowDataEnvironment::TearDown()
{
    device.reset();
    closeShowResources();
}

void ShowDataEnvironment::openDevice()
{
    if (!device) {
        device = new Device;
        Perlin::instance().init();
    }
}

bool ShowDataEnvironment::load()
{
    // The static keeps a failure as well as a success, so later scene tests fail at once without
    // loading again.
    static const bool loaded = openShowResources(showDataWidth, showDataHeight);
    return loaded;
}

void ShowSceneGLTest::SetUp()
{
    GLTest::SetUp();
    ShowDataEnvironment::openDevice();
    ASSERT_TRUE(ShowDataEnvironment::load()) << "the data folder of " << LYN_BUILD_DIR;
    savedShadowChoice = noShadowLights;
}

void ShowSceneGLTest::TearDown()
{
    noShadowLights = savedShadowChoice;
    GLTest::TearDown();
}

void SceneInputGLTest::SetUp()
{
    ShowSceneGLTest::SetUp();
    std::filesystem::create_directories(folder() / "data" / "scenes");
    // Comes after the base set-up so that the one-time load still runs in the build folder.
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
}

void SceneInputGLTest::TearDown()
{
    EXPECT_EQ(chdir(LYN_BUILD_DIR), 0);
    ShowSceneGLTest::TearDown();
}

std::vector<Node*> nodesWhere(const Scene& scene, const std::function<bool(Node&)>& test)
{
    std::vector<Node*> found;
    collect(scene.root.get(), test, found);
    return found;
}

void writeShortSceneFile(const char* sceneFile, const std::filesystem::path& folder, int32_t items)
{
    std::filesystem::create_directories(folder / "data" / "scenes");
    std::ifstream whole(std::filesystem::path(LYN_BUILD_DIR) / "data" / "scenes" / sceneFile);
    std::ofstream cut(folder / "data" / "scenes" / sceneFile);
    std::string line;
    int32_t objects = 0;
    while (std::getline(whole, line)) {
        // rfind from position 0 matches at the start of the line only, and the comparison adds 0
        // or 1. With items = 2 the third object line ends the copy, so the lines that belong to
        // the second object are still written.
        objects += line.rfind("LoadObjectLayer", 0) == 0 || line.rfind("AddNullObject", 0) == 0;
        if (objects > items)
            break;
        cut << line << '\n';
    }
}

void showFrame(Part& scene, float beat)
{
    ShowDataEnvironment::device->reset();
    scene.update(beat);
    RenderContext context = ShowDataEnvironment::device;
    scene.render(context, beat);
}

std::vector<float> readNormalDepth()
{
    return attachmentFloats(*FramebufferRegistry::instance().find("GBuffer"), 1, showDataWidth, showDataHeight);
}

double meanWindowBrightness()
{
    const std::vector<uint8_t> rgba = windowPixels(showDataWidth, showDataHeight);
    double sum = 0;
    // Steps over alpha; the divisor is 64 * 64 * 3 = 12288 channels, so an all-white window gives
    // 255.
    for (size_t i = 0; i < rgba.size(); i += 4)
        sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return sum / (showDataWidth * showDataHeight * 3);
}
