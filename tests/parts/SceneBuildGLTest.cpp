// The scene kit's lookups by name, on stand-in resources: a scene whose build misspells a
// program, texture, sampler, mesh, bin or framebuffer gets no scene (and, as the leak
// checker of the sanitizer build sees, keeps none of the graph it had built), the start-up
// counts as failed, and stderr holds one line naming the scene and what is missing,
// however many names are wrong. A sampler the GLSL compiler dropped counts as missing. So does a scene
// file that cannot be read or lacks the items the scene picks.
#include "parts/SceneBuild.h"

#include "assets/ResourceRegistry.h"
#include "content/show/Diruv.h"
#include "pipeline/DeferredScene.h"
#include "platform/StartupFailure.h"
#include "scene/Group.h"
#include "scene/Model.h"
#include "tests/support/GLContext.h"
#include "tests/support/ShowData.h"

#include <algorithm>
#include <string>

namespace {

// The names a floor is built from, as registered below.
struct FloorNames {
    const char* program = "kit_floor";
    const char* sampler = "diffuse";
    const char* texture = "kit_floor.png";
    const char* mesh = "kit_floor.rmsh";
    int bin = 1;
    const char* framebuffer = "KitBuffer";
};

// A program whose "diffuse" is used and whose "ignored" the compiler drops; a texture, a
// two-bin mesh and a framebuffer, none of them needing GL memory.
void registerStandIns()
{
    if (ProgramRegistry::instance().find("kit_floor"))
        return;
    Ref<Program> program(new Program);
    program->vertexShader = new Shader(ShaderType::Vertex);
    program->vertexShader->source =
        "#version 330 core\nin vec3 POSITION; void main() { gl_Position = vec4(POSITION, 1.0); }\n";
    program->fragmentShader = new Shader(ShaderType::Fragment);
    program->fragmentShader->source = "#version 330 core\nuniform sampler2D diffuse; uniform sampler2D ignored;\n"
                                      "out vec4 colour; void main() { colour = texture(diffuse, vec2(0.5)); }\n";
    ASSERT_TRUE(program->link());
    program->name = "kit_floor";
    ProgramRegistry::instance().add(program->name, program);
    TextureRegistry::instance().add("kit_floor.png", Ref<Texture>(new Texture2D));
    Ref<Mesh> mesh(new Mesh);
    mesh->bins.resize(2);
    MeshRegistry::instance().add("kit_floor.rmsh", mesh);
    FramebufferRegistry::instance().add("KitBuffer", Ref<Framebuffer>(new Framebuffer));
}

// A scene of one floor bin, built through the kit from the names it is given.
class KitScene : public DeferredScene {
public:
    explicit KitScene(const FloorNames& names) : names(names) {}

    Ref<Scene> buildScene() override
    {
        SceneBuild build("KitScene");
        const Ref<Program> program = build.program(names.program);
        const Ref<Mesh> mesh = build.mesh(names.mesh);
        Ref<Group> root(new Group);
        root->setNextSibling(Ref<Node>(new Camera));
        Ref<ProgramNode> top(new ProgramNode(program, Ref<Program>()));
        appendChild(root, top);
        Ref<Model> model(new Model(mesh));
        appendChild(top, model);
        Ref<SamplerSetNode> samplers = build.samplerNode(program, {{names.sampler, names.texture}});
        appendChild(model, samplers);
        appendChild(samplers, Ref<Node>(new SubModel(build.bin(mesh, names.bin))));
        build.framebuffer(names.framebuffer);
        return build.finish(root);
    }

private:
    FloorNames names;
};

struct SceneBuildGLTest : GLTest {
    void SetUp() override
    {
        GLTest::SetUp();
        registerStandIns();
    }
};

struct Built {
    Ref<Scene> scene;
    std::string messages;
};

Built build(const FloorNames& names)
{
    Ref<KitScene> scene(new KitScene(names));
    testing::internal::CaptureStderr();
    Built built{scene->buildScene(), ""};
    built.messages = testing::internal::GetCapturedStderr();
    return built;
}

// Exactly one line, from the scene, holding `named`.
void expectOneLineNaming(const std::string& messages, const std::string& named)
{
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_EQ(messages.rfind("lyngsprett: KitScene: ", 0), 0u) << messages;
    EXPECT_NE(messages.find(named), std::string::npos) << messages;
}

TEST_F(SceneBuildGLTest, AMisspelledNameEndsTheBuildWithOneLineNamingIt)
{
    const Built good = build(FloorNames());
    ASSERT_TRUE(good.scene);
    EXPECT_EQ(good.messages, "");
    EXPECT_FALSE(startupFailed());

    struct Case {
        FloorNames names;
        const char* named;
    };
    const auto with = [](auto change) {
        FloorNames names;
        change(names);
        return names;
    };
    const Case cases[] = {
        {with([](FloorNames& n) { n.program = "kit_flor"; }), "program \"kit_flor\""},
        {with([](FloorNames& n) { n.texture = "kit_flor.png"; }), "texture \"kit_flor.png\""},
        {with([](FloorNames& n) { n.sampler = "difuse"; }), "\"kit_floor\" uses no sampler \"difuse\""},
        {with([](FloorNames& n) { n.sampler = "ignored"; }), "\"kit_floor\" uses no sampler \"ignored\""},
        {with([](FloorNames& n) { n.mesh = "kit_flor.rmsh"; }), "mesh \"kit_flor.rmsh\""},
        {with([](FloorNames& n) { n.bin = 2; }), "kit_floor.rmsh has 2 bins; the scene draws bin 2"},
        {with([](FloorNames& n) { n.framebuffer = "KitBufer"; }), "framebuffer \"KitBufer\""},
        // Everything after the first wrong name stays quiet.
        {with([](FloorNames& n) {
             n.program = "kit_flor";
             n.texture = "kit_flor.png";
             n.mesh = "kit_flor.rmsh";
         }),
         "program \"kit_flor\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const Built built = build(c.names);
        EXPECT_FALSE(built.scene);
        expectOneLineNaming(built.messages, c.named);
        EXPECT_TRUE(startupFailed());
    }
}

TEST_F(SceneBuildGLTest, ASceneFileThatCannotServeTheSceneIsNamed)
{
    struct Case {
        const char* file;
        int itemsNeeded;
        std::string named;
    };
    const Case cases[] = {
        {"kit.lws", 1, "cannot read the scene file data/scenes/kit.lws"},
        {diruv::sceneFile, diruv::itemCount + 1,
         "data/scenes/diruv.lws has " + std::to_string(diruv::itemCount) + " items; the scene needs " +
             std::to_string(diruv::itemCount + 1)},
    };
    for (const Case& c : cases) {
        SceneBuild build("KitScene");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(build.loadScene(c.file, c.itemsNeeded));
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(build.failed());
        expectOneLineNaming(messages, c.named);
    }
    SceneBuild enough("KitScene");
    EXPECT_TRUE(enough.loadScene(diruv::sceneFile, diruv::itemCount));
    EXPECT_EQ(int(enough.items().size()), diruv::itemCount);
}

} // namespace
