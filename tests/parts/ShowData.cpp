/*
 * Gives the scene tests their common steps: finding nodes in a scene's tree, cutting a scene file
 * short, running one frame and reading its pixels back. The environment registered here sets the
 * working folder before the first test and closes the show's resources after the last. showFrame
 * uses the environment's static device, so openDevice must have run before it, and the two
 * readback functions report on whatever frame was drawn last.
 */
#include "tests/parts/ShowData.h"

#include "assets/ResourceRegistry.h"
#include "render/GL.h"

#include <fstream>
#include <string>

namespace {

// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// object, so nothing here deletes it.
const ::testing::Environment* const showData = ::testing::AddGlobalTestEnvironment(new ShowDataEnvironment);

void collect(Node* node, const std::function<bool(Node&)>& test, std::vector<Node*>& out)
{
    // Siblings by loop, children by recursion: a node comes before its children, and they come
    // before its next sibling.
    for (; node; node = node->nextSibling.get()) {
        if (test(*node))
            out.push_back(node);
        collect(node->firstChild.get(), test, out);
    }
}

} // namespace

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
        // Counts before writing, so the line that opens one object too many is not written: with
        // items = 3 the copy stops just ahead of the fourth. Lines before the first object are
        // kept even for 0.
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
    std::vector<float> normalDepth(size_t(showDataWidth * showDataHeight * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferRegistry::instance().find("GBuffer")->name);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(0, 0, showDataWidth, showDataHeight, GL_RGBA, GL_FLOAT, normalDepth.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Back to the window's own buffer, which meanWindowBrightness reads without choosing one.
    glReadBuffer(GL_BACK);
    return normalDepth;
}

double meanWindowBrightness()
{
    std::vector<uint8_t> rgba(size_t(showDataWidth * showDataHeight * 4));
    glReadPixels(0, 0, showDataWidth, showDataHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    double sum = 0;
    // Steps over alpha, hence the division by three channels per pixel.
    for (size_t i = 0; i < rgba.size(); i += 4)
        sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return sum / (showDataWidth * showDataHeight * 3);
}
