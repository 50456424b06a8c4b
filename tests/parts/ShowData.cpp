#include "tests/parts/ShowData.h"

#include "assets/ResourceRegistry.h"
#include "render/GL.h"

namespace {
const ::testing::Environment* const showData = ::testing::AddGlobalTestEnvironment(new ShowResources);
}

std::vector<float> readNormalDepth()
{
    std::vector<float> normalDepth(size_t(showDataWidth * showDataHeight * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferRegistry::instance().find("GBuffer")->name);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(0, 0, showDataWidth, showDataHeight, GL_RGBA, GL_FLOAT, normalDepth.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return normalDepth;
}

double meanWindowBrightness()
{
    std::vector<uint8_t> rgba(size_t(showDataWidth * showDataHeight * 4));
    glReadPixels(0, 0, showDataWidth, showDataHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    double sum = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return sum / (showDataWidth * showDataHeight * 3);
}
