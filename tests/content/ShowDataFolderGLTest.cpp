// The start-up fill steps over the generated data folder, as the show runs them: every
// render target, framebuffer, program, texture and mesh the registries name is created or
// loaded from what the build wrote, and the program contract covers exactly the
// registry's three lists.
#include "tests/content/DataFolder.h"
#include "tests/content/ProgramContract.h"
#include "tests/support/GLContext.h"

#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"
#include "render/Device.h"

#include <gtest/gtest.h>

namespace {

class ShowDataFolder : public GLTest {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        static Ref<Device> device(new Device);
    }
    void TearDown() override
    {
        TextureRegistry::destroyInstance();
        FramebufferRegistry::destroyInstance();
        ProgramRegistry::destroyInstance();
        MeshRegistry::destroyInstance();
        GLTest::TearDown();
    }
};

TEST_F(ShowDataFolder, FiveFillStepsSucceedOverTheGeneratedFolder)
{
    ASSERT_TRUE(createRenderTargets(1024, 768));
    ASSERT_TRUE(createFramebuffers(1024, 768));
    ASSERT_TRUE(loadPrograms(LYN_DATA_DIR));
    ASSERT_TRUE(loadTextures(LYN_DATA_DIR));
    ASSERT_TRUE(loadMeshes(LYN_DATA_DIR));
    EXPECT_EQ(TextureRegistry::instance().all().size(), 14u + 107u); // render targets and image files
    EXPECT_EQ(FramebufferRegistry::instance().all().size(), 10u);
    EXPECT_EQ(ProgramRegistry::instance().all().size(), 66u);
    EXPECT_EQ(MeshRegistry::instance().all().size(), 9u);
}

TEST(ProgramContracts, CoverExactlyTheRegistrysLists)
{
    std::map<std::string, int> listed;
    for (const show::ProgramContract& c : show::programContracts())
        listed[c.name] = c.list;
    std::map<std::string, int> registry;
    for (const char* n : feedbackProgramNames)
        registry[n] = 1;
    for (const char* n : plainProgramNames)
        registry[n] = 2;
    for (const char* n : geometryProgramNames)
        registry[n] = 3;
    EXPECT_EQ(listed, registry);
}

} // namespace
