// Live authoring of GLSL on a real headless context, over a generated data folder in
// which every program of the show draws one flat colour: a saved fragment shader or
// include changes what the registered programs draw, a file that does not compile keeps
// the old program and names the file and line, and files caught between two steps of a
// save (deleted, emptied, half-written) never take the picture away.
#include "../assets/Fixtures.h"
#include "tests/support/GLContext.h"

#include "app/LiveAuthoring.h"
#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"

#include <array>
#include <filesystem>

namespace {

using Pixel = std::array<unsigned char, 4>;
using namespace std::chrono_literals;

const char vertexSource[] = "#version 330 core\nin vec3 POSITION;\nvoid main() { gl_Position = vec4(POSITION, 1.0); }\n";
// Programs that include "tint.glsl" draw its colour; the others draw blue.
const char tintedSource[] = "#version 330 core\n#include <tint.glsl>\nout vec4 c;\nvoid main() { c = vec4(tint, 1.0); }\n";
const char blueSource[] = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.0, 0.0, 1.0, 1.0); }\n";
const char* const tinted[] = {"blit", "texture_blit"};

std::string colourSource(const char* rgb)
{
    return std::string("#version 330 core\nout vec4 c;\nvoid main() { c = vec4(") + rgb + ", 1.0); }\n";
}

const Pixel red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};

class LiveAuthoringGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        for (const ProgramList& list : programLists) {
            for (const char* name : *list.names) {
                writeText(shader(name) + ".vs", vertexSource);
                writeText(shader(name) + ".fs", blueSource);
            }
        }
        for (const char* name : tinted)
            writeText(shader(name) + ".fs", tintedSource);
        writeText(shader("tint.glsl"), "const vec3 tint = vec3(1.0, 0.0, 0.0);\n");
        device = new Device;
        ASSERT_TRUE(loadPrograms(folder.file("data")));
        authoring = std::make_unique<LiveAuthoring>(folder.file("data"), 0ms);
        ASSERT_TRUE(authoring->watching()) << authoring->error();

        target = new Texture2D;
        target->create(4, 4, TextureFormat::RGBA8);
        framebuffer = new Framebuffer;
        framebuffer->width = framebuffer->height = 4;
        framebuffer->attach(0, target);
        ASSERT_TRUE(framebuffer->build());
        vertices = fullTargetTriangle();
    }

    void TearDown() override
    {
        authoring.reset();
        vertices.reset();
        framebuffer.reset();
        target.reset();
        ProgramRegistry::destroyInstance();
        device->bindWindowFramebuffer(64, 64);
        device.reset();
        glGetError(); // the headless window may have no back buffer to select
        GLTest::TearDown();
    }

    std::string shader(const std::string& name) const { return folder.file("data/shaders/" + name); }

    // What the registered program draws over the whole target; it stays current afterwards.
    Pixel draw(const char* program)
    {
        device->reset();
        device->bindFramebuffer(framebuffer);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        device->useProgram(ProgramRegistry::instance().find(program));
        device->bindVertexBuffer(vertices);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Pixel pixel{};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    // Lets the watcher run as a frame would, well after the quiet period; returns what it
    // printed.
    std::string settle()
    {
        testing::internal::CaptureStderr();
        authoring->update(*device, LiveAuthoring::Clock::now() + 1s);
        return testing::internal::GetCapturedStderr();
    }

    std::string status() const { return authoring->statusLine(LiveAuthoring::Clock::now() + 1s); }

    ScratchFolder folder;
    Ref<Device> device;
    std::unique_ptr<LiveAuthoring> authoring;
    Ref<Texture2D> target;
    Ref<Framebuffer> framebuffer;
    Ref<VertexBuffer> vertices;
};

} // namespace

TEST_F(LiveAuthoringGLTest, ASavedFragmentShaderChangesWhatTheRegisteredProgramDraws)
{
    const Ref<Program> blit = ProgramRegistry::instance().find("blit");
    EXPECT_EQ(draw("blit"), red);

    writeText(shader("blit.fs"), colourSource("0.0, 1.0, 0.0"));
    EXPECT_EQ(settle(), "");
    EXPECT_EQ(ProgramRegistry::instance().find("blit"), blit) << "the same object, holding the new GL program";
    EXPECT_EQ(draw("blit"), green);
    EXPECT_EQ(status(), "reloaded blit.fs");
    // The status line fades; the device was made to forget the program it had current.
    EXPECT_EQ(authoring->statusLine(LiveAuthoring::Clock::now() + 1h), "");
    EXPECT_EQ(draw("texture_blit"), red);
}

TEST_F(LiveAuthoringGLTest, AShaderThatDoesNotCompileKeepsTheOldProgramAndNamesFileAndLine)
{
    EXPECT_EQ(draw("blit"), red);
    // Line 4 names a variable that does not exist.
    writeText(shader("blit.fs"), "#version 330 core\nout vec4 c;\nvoid main() {\n  c = vec4(shade, 1.0, 0.0, 1.0);\n}\n");
    const std::string printed = settle();
    EXPECT_EQ(draw("blit"), red);
    EXPECT_NE(printed.find("refused blit.fs"), std::string::npos) << printed;
    EXPECT_NE(printed.find("blit.fs:4"), std::string::npos) << printed;
    EXPECT_EQ(status().rfind("refused blit.fs: ", 0), 0u) << status();
    EXPECT_EQ(status().find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(settle(), "") << "a refusal is printed once";

    writeText(shader("blit.fs"), colourSource("0.0, 1.0, 0.0"));
    EXPECT_EQ(settle(), "");
    EXPECT_EQ(draw("blit"), green);
}

TEST_F(LiveAuthoringGLTest, AChangedIncludeRebuildsEveryProgramThatIncludesIt)
{
    const GLuint untouched = ProgramRegistry::instance().find("blur")->glName;
    writeText(shader("tint.glsl"), "const vec3 tint = vec3(1.0, 1.0, 1.0);\n");
    EXPECT_EQ(settle(), "");
    for (const char* name : tinted)
        EXPECT_EQ(draw(name), white) << name;
    EXPECT_EQ(status(), "reloaded tint.glsl (2 programs)");
    EXPECT_EQ(ProgramRegistry::instance().find("blur")->glName, untouched);
    EXPECT_EQ(draw("blur"), blue);

    // An include error in the included file names that file and its line.
    writeText(shader("tint.glsl"), "\nconst vec3 tint = vec3(1.0, 1.0 1.0);\n");
    const std::string printed = settle();
    EXPECT_NE(printed.find("tint.glsl:2"), std::string::npos) << printed;
    for (const char* name : tinted)
        EXPECT_EQ(draw(name), white) << name;
}

TEST_F(LiveAuthoringGLTest, FilesCaughtBetweenTwoStepsOfASaveKeepTheLastGoodProgram)
{
    const struct {
        const char* what;
        std::function<void(const std::string&)> damage;
        bool refused; // printed as refused, rather than waited for quietly
    } cases[] = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, false},
        {"emptied", [](const std::string& path) { writeText(path, ""); }, false},
        {"half-written", [](const std::string& path) { writeText(path, std::string(blueSource, 40)); }, true},
        {"include deleted", [this](const std::string&) { std::filesystem::remove(shader("tint.glsl")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(shader("blit.fs"));
        EXPECT_EQ(settle().empty(), !c.refused);
        EXPECT_EQ(draw("blit"), red);
        writeText(shader("tint.glsl"), "const vec3 tint = vec3(1.0, 0.0, 0.0);\n");
        writeText(shader("blit.fs"), tintedSource);
        settle();
        EXPECT_EQ(draw("blit"), red);
    }
    // A finished copy renamed over the file is a save like any other.
    writeText(shader("blit.fs.new"), colourSource("0.0, 1.0, 0.0"));
    std::filesystem::rename(shader("blit.fs.new"), shader("blit.fs"));
    settle();
    EXPECT_EQ(draw("blit"), green);
}

TEST_F(LiveAuthoringGLTest, AFeedbackProgramRelinksWithItsVarying)
{
    writeText(shader("pcloud_update.vs"), "#version 330 core\nin vec3 POSITION;\n"
                                          "void main() { gl_Position = vec4(POSITION * 2.0, 1.0); }\n");
    EXPECT_EQ(settle(), "");
    EXPECT_EQ(status(), "reloaded pcloud_update.vs");
    GLint varyings = 0;
    glGetProgramiv(ProgramRegistry::instance().find("pcloud_update")->glName, GL_TRANSFORM_FEEDBACK_VARYINGS, &varyings);
    EXPECT_EQ(varyings, 1);
}
