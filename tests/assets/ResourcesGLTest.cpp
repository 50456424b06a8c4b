// The start-up fill steps on a real headless context, over a generated data folder
// holding a tiny file for every name: what each step registers, with which sizes and
// parameters, and how a bad or missing file stops start-up with a message naming it.
#include "tests/support/GLContext.h"

#include "assets/DDSImage.h"
#include "assets/RawMesh.h"
#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"
#include "render/Device.h"

#include "Fixtures.h"

#include <png.h>

#include <filesystem>

namespace {

using Bytes = std::vector<uint8_t>;

// Each test writes the files it needs into a scratch folder, runs one or two start-up steps
// against a live GL context, and looks the results up by name in the registries. Those registries
// are process-wide, so they are emptied after every test; otherwise entries would carry over and
// upset the checks on their sizes. Steps expected to fail run through failureOf, which returns
// their stderr text for comparison. The file writers loop over the same name lists that the size
// checks use, so a name added to a list is covered without a change here.
const char vertexSource[] = "#version 330 core\n#include <common.glsl>\nin vec4 POSITION;\n"
                            "void main() { gl_Position = POSITION * scale; }\n";
// Uses no uniform, so the scale that the program test looks up can come only from the vertex
// shader's include. The vertex shader really multiplies by it, because a linker may drop a uniform
// that nothing uses.
const char fragmentSource[] = "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n";
const char geometrySource[] = "#version 330 core\nlayout(points) in;\nlayout(points, max_vertices = 1) out;\n"
                              "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); }\n";

// A 2 x 2 RGBA PNG whose bottom-left pixel (the file's second row) is (200, 100, 50, 128).
Bytes pngFile()
{
    // The other three pixels are opaque and of another colour, so reading back the wrong row gives
    // (9, 9, 9, 255) and is noticed.
    return encodePng({2, 2, 8, PNG_COLOR_TYPE_RGBA, {9, 9, 9, 255, 9, 9, 9, 255, 200, 100, 50, 128, 9, 9, 9, 255}});
}

Bytes cubeFile()
{
    // An 8 x 8 DXT1 image is four 4 x 4 blocks of 8 bytes, 32 in all, so the six faces take 192
    // bytes. The image only points at this vector, which therefore has to live until writeDDS
    // returns.
    Bytes data(size_t(compressedChainSize(8, 8, 1, TextureFormat::DXT1)) * 6, 0x5a);
    DDSImage image;
    image.width = image.height = 8;
    // Six set bits, one for each face of the cube.
    image.faceMask = 0x3F;
    image.data = data.data();
    image.dataSize = data.size();
    return writeDDS(image);
}

Bytes meshFile()
{
    Bytes vertices(3 * 12, 0);
    // The indices 0, 1, 2 as 16-bit little-endian values. The mesh's indexSize is not set below,
    // so these six bytes depend on the RawMesh default being 2.
    const Bytes indices = {0, 0, 1, 0, 2, 0};
    RawMesh mesh;
    mesh.flags = 0x01;
    mesh.vertexCount = 3;
    mesh.vertices = vertices.data();
    mesh.indexCount = 3;
    mesh.indices = indices.data();
    mesh.bins = {{0, 0, 3, 0, 2, 4}};
    return writeRawMesh(mesh);
}

class ResourcesGLTest : public GLTest {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        // Created after the base class's set-up and only on the first call; the static then keeps
        // its reference until the process ends, so the tests share one device.
        static Ref<Device> device(new Device);
    }

    ScratchFolder folder;

    // The loaders are given the same data folder as their root, so names passed here are relative
    // to what they search.
    std::string data(const std::string& name) const { return folder.file("data/" + name); }

    void writeShaders()
    {
        writeText(data("shaders/common.glsl"), "uniform float scale;\n");
        for (const auto* list : {&feedbackProgramNames, &plainProgramNames, &geometryProgramNames}) {
            for (const char* name : *list) {
                writeText(data("shaders/") + name + ".vs", vertexSource);
                writeText(data("shaders/") + name + ".fs", fragmentSource);
            }
        }
        writeText(data("shaders/copy_tex_to_vbo.gs"), geometrySource);
        writeText(data("shaders/deferred_pointlight.gs"), geometrySource);
        // If the loader picked up a geometry file merely because it exists, this text would fail
        // to compile and loadPrograms would return false.
        writeText(data("shaders/blit.gs"), "not GLSL: the second list has no geometry stage");
    }

    void writeTextures()
    {
        const Bytes png = pngFile(), cube = cubeFile();
        // 192 is 8 x 8 pixels of 3 bytes, all with the value 90. The picture lies outside the data
        // folder and is copied to each name that is neither .png nor .dds; copy_file throws if the
        // target exists, so this method can run only once per folder.
        writeJpeg(folder.file("any.jpg"), 8, 8, 3, Bytes(192, 90));
        for (const char* name : textureFileNames) {
            const std::string path = data("textures/") + name;
            const std::string extension = std::filesystem::path(name).extension();
            if (extension == ".png")
                writeFile(path, png);
            else if (extension == ".dds")
                writeFile(path, cube);
            else
                std::filesystem::copy_file(folder.file("any.jpg"), path);
        }
    }

    void writeMeshes()
    {
        for (const char* name : meshFileNames)
            writeFile(data("models/") + name, meshFile());
    }

    // The registries go before the base class's tear-down, while the objects they hold can still
    // reach what it ends. A test fills only some of them, so destroyInstance also has to cope with
    // a registry that was never used.
    void TearDown() override
    {
        TextureRegistry::destroyInstance();
        FramebufferRegistry::destroyInstance();
        ProgramRegistry::destroyInstance();
        MeshRegistry::destroyInstance();
        GLTest::TearDown();
    }

    // Runs a step that must fail and returns what it printed.
    template <class Step>
    static std::string failureOf(Step step)
    {
        // gtest allows one stderr capture at a time, so this one must be ended before another
        // starts. The result is checked without stopping, which lets the caller still compare the
        // message.
        testing::internal::CaptureStderr();
        const bool succeeded = step();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(succeeded);
        return printed;
    }
};

TEST_F(ResourcesGLTest, RenderTargetsHaveTheirSizesAndParameters)
{
    // Odd sizes show how halving rounds: 1023 / 2 gives 511 and 767 / 2 gives 383.
    ASSERT_TRUE(createRenderTargets(1023, 767));
    const TextureRegistry& textures = TextureRegistry::instance();
    const struct {
        const char* name;
        int32_t width, height;
        TextureFormat format;
        TextureFilter minFilter;
        TextureWrap wrap;
    } cases[] = {
        {"diffuse_specular", 1023, 767, TextureFormat::RGBA8, TextureFilter::Nearest, TextureWrap::ClampToEdge},
        {"normal_depth_half", 511, 383, TextureFormat::RGBA16F, TextureFilter::Nearest, TextureWrap::ClampToEdge},
        {"depth", 1023, 767, TextureFormat::Depth24Stencil8, TextureFilter::Nearest, TextureWrap::ClampToEdge},
        {"light_accumulation", 1023, 767, TextureFormat::RGBA8, TextureFilter::LinearMipmapLinear, TextureWrap::ClampToEdge},
        {"shadow_buffer_1", 2048, 2048, TextureFormat::Depth24Stencil8, TextureFilter::Linear, TextureWrap::ClampToEdge},
        {"shadow_buffer_2", 2048, 2048, TextureFormat::Depth24Stencil8, TextureFilter::Nearest, TextureWrap::ClampToEdge},
        {"copy_buffer", 511, 383, TextureFormat::RGBA8, TextureFilter::Linear, TextureWrap::Repeat},
        {"pcloud_buffer", 768, 512, TextureFormat::RGBA32F, TextureFilter::Nearest, TextureWrap::ClampToEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture2D> texture = refCast<Texture2D>(textures.find(c.name));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width, c.width);
        EXPECT_EQ(texture->height, c.height);
        EXPECT_EQ(texture->format, c.format);
        EXPECT_EQ(texture->params().minFilter, c.minFilter);
        EXPECT_EQ(texture->params().wrapT, c.wrap);
        // With comparison off, sampling a shadow buffer returns the stored depth and not the
        // outcome of a depth test.
        EXPECT_FALSE(texture->params().compare);
    }
    Ref<RenderBuffer> cloudDepth = refCast<RenderBuffer>(textures.find("pcloud_depth"));
    ASSERT_TRUE(cloudDepth);
    EXPECT_EQ(cloudDepth->format, TextureFormat::Depth24);
    EXPECT_EQ(cloudDepth->width, 768);
    // The eight textures of the table and pcloud_depth make nine; the other five are covered by
    // this count alone.
    EXPECT_EQ(textures.all().size(), 14u);
}

TEST_F(ResourcesGLTest, FramebuffersAreCompleteAndShareTheirTargets)
{
    ASSERT_TRUE(createRenderTargets(1024, 768));
    // Runs second because the framebuffers attach targets that the first step registered.
    ASSERT_TRUE(createFramebuffers(1024, 768));
    const FramebufferRegistry& framebuffers = FramebufferRegistry::instance();
    EXPECT_EQ(framebuffers.all().size(), 10u);
    const Ref<Framebuffer>& gbuffer = framebuffers.find("GBuffer");
    ASSERT_TRUE(gbuffer);
    EXPECT_NE(gbuffer->name, 0u);
    EXPECT_EQ(gbuffer->drawBufferCount, 2);
    EXPECT_EQ(gbuffer->attachments[6].texture, TextureRegistry::instance().find("depth"));
    // These must hold the very target of the G-buffer and not one of equal size, so that drawing
    // into them tests against the depth already written there.
    for (const char* sharing : {"SecondaryBuffer", "LBuffer"})
        EXPECT_EQ(framebuffers.find(sharing)->attachments[6].texture, gbuffer->attachments[6].texture) << sharing;
    EXPECT_EQ(framebuffers.find("SBuffer")->width, 512);
    EXPECT_EQ(framebuffers.find("SBuffer")->height, 384);
    // No colour output: this framebuffer takes depth only.
    EXPECT_EQ(framebuffers.find("shadowBuffer2")->drawBufferCount, 0);
    EXPECT_EQ(framebuffers.find("shadowBuffer2")->width, 2048);
    EXPECT_EQ(framebuffers.find("pcloudBuffer")->attachments[4].texture, TextureRegistry::instance().find("pcloud_depth"));
}

TEST_F(ResourcesGLTest, ProgramsLoadFromTheFolder)
{
    writeShaders();
    // The fragment file is optional for this program, so loading must still succeed. One that is
    // present does get compiled, as the compile error case of the next test shows.
    std::filesystem::remove(data("shaders/pcloud_update.fs"));
    ASSERT_TRUE(loadPrograms(folder.file("data")));
    const ProgramRegistry& programs = ProgramRegistry::instance();
    EXPECT_EQ(programs.all().size(), feedbackProgramNames.size() + plainProgramNames.size() + geometryProgramNames.size());
    for (const char* name : {"copy_tex_to_vbo", "blit", "deferred_pointlight", "leaf_particles"}) {
        SCOPED_TRACE(name);
        const Ref<Program>& program = programs.find(name);
        ASSERT_TRUE(program);
        EXPECT_EQ(program->name, name);
        EXPECT_NE(program->glName, 0u);
        EXPECT_TRUE(program->fragmentShader);
        EXPECT_NE(program->findUniform("scale"), nullptr); // from the included file
    }
    EXPECT_TRUE(programs.find("copy_tex_to_vbo")->geometryShader);
    EXPECT_TRUE(programs.find("deferred_pointlight")->geometryShader);
    EXPECT_FALSE(programs.find("deferred_dirlight")->geometryShader);
    EXPECT_FALSE(programs.find("blit")->geometryShader);
    // A program captured by transform feedback is built from its vertex shader alone.
    const Ref<Program>& update = programs.find("pcloud_update");
    ASSERT_TRUE(update);
    EXPECT_NE(update->glName, 0u);
    EXPECT_FALSE(update->fragmentShader);
}

TEST_F(ResourcesGLTest, ABrokenProgramStopsStartUpAndSaysWhy)
{
    const struct {
        const char* name;
        const char* file;
        const char* text; // null: the file is removed
        const char* message;
        const char* driverLog = ""; // words the driver's info log must add
    } cases[] = {
        {"missing vertex shader", "copy_tex_to_vbo.vs", nullptr, "shaders/copy_tex_to_vbo.vs\": missing or empty"},
        // A drawing program without a fragment stage would link and draw black.
        {"missing fragment shader", "text.fs", nullptr, "shaders/text.fs\": missing or empty"},
        {"empty fragment shader", "deferred_pointlight.fs", "", "shaders/deferred_pointlight.fs\": missing or empty"},
        {"compile error", "pcloud_update.fs", "#version 330 core\nvoid main() { undefined(); }\n", "pcloud_update.fs\" does not compile", "undefined"},
        {"missing include", "blit.fs", "#include <absent.glsl>", "shaders/absent.glsl\" is missing or empty"},
        {"include cycle", "blit.vs", "#include <blit.vs>", "include cycle"},
        {"unclosed include", "text.fs", "#include <common.glsl", "without a closing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the full set again, which undoes the damage of the previous case.
        writeShaders();
        const std::string path = data("shaders/") + c.file;
        // An empty string is not null: it leaves an empty file in place, a different case from a
        // removed one.
        if (c.text)
            writeText(path, c.text);
        else
            std::filesystem::remove(path);
        const std::string printed = failureOf([&] { return loadPrograms(folder.file("data")); });
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // The search starts where the message was found, so the driver's words have to come after
        // it. For cases without such words the empty string matches at once.
        EXPECT_NE(printed.find(c.driverLog, printed.find(c.message)), std::string::npos) << printed;
        // Discards whatever the failed run had registered, so the next case starts from an empty
        // registry.
        ProgramRegistry::destroyInstance();
    }
}

TEST_F(ResourcesGLTest, TexturesLoadPremultipliedMipmappedAndRepeating)
{
    writeTextures();
    ASSERT_TRUE(loadTextures(folder.file("data")));
    const TextureRegistry& textures = TextureRegistry::instance();
    EXPECT_EQ(textures.all().size(), textureFileNames.size());

    Ref<Texture2D> png = refCast<Texture2D>(textures.find("pattern_01.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->params().minFilter, TextureFilter::LinearMipmapLinear);
    EXPECT_EQ(png->params().wrapT, TextureWrap::Repeat);
    uint8_t pixels[16] = {};
    png->bind();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLint levels = 0;
    // Receives the width of level 1, not a number of levels: a 2 x 2 picture has a second level 1
    // pixel wide, while GL reports 0 for a level that was never defined.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levels);
    png->unbind();
    // The colour is multiplied by alpha 128 / 255: 200 becomes 100, 100 becomes 50 and 50 becomes
    // 25, while alpha stays. GL returns the lowest row first, so these four bytes are the
    // bottom-left pixel.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{100, 50, 25, 128}));
    EXPECT_EQ(levels, 1); // the mipmap chain exists

    EXPECT_EQ(textures.find("foam.jpg")->params().minFilter, TextureFilter::LinearMipmapLinear);
    Ref<TextureCube> cube = refCast<TextureCube>(textures.find("skog_cubemap.dds"));
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->params().minFilter, TextureFilter::Linear); // as its loader left it
    // Cut-outs: strands tile across only, the ruin slabs' pictures not at all.
    const struct {
        const char* name;
        TextureWrap across;
    } cutOuts[] = {{"grass_strands.png", TextureWrap::Repeat},
                   {"oat_texture.png", TextureWrap::Repeat},
                   {"felemann.png", TextureWrap::Repeat},
                   {"face_ruins.png", TextureWrap::ClampToEdge},
                   {"face_ruins_2.png", TextureWrap::ClampToEdge}};
    for (const auto& c : cutOuts) {
        EXPECT_EQ(textures.find(c.name)->params().wrapS, c.across) << c.name;
        // Repeating upwards would let filtering blend the bottom row of a cut-out into its top
        // edge.
        EXPECT_EQ(textures.find(c.name)->params().wrapT, TextureWrap::ClampToEdge) << c.name;
    }
}

TEST_F(ResourcesGLTest, ABadTextureOrMeshStopsStartUpAndSaysWhich)
{
    writeTextures();
    writeMeshes();
    const Bytes png = pngFile();
    // A PNG's signature and header chunk take 33 bytes, so a cut at 60 leaves the header whole and
    // breaks off in what follows.
    writeFile(data("textures/branch.png"), Bytes(png.begin(), png.begin() + 60));
    std::string printed = failureOf([&] { return loadTextures(folder.file("data")); });
    EXPECT_NE(printed.find("textures/branch.png\": truncated"), std::string::npos) << printed;
    EXPECT_TRUE(TextureRegistry::instance().find("pattern_03.png")); // loaded before it, kept

    std::filesystem::remove(data("textures/branch.png"));
    // The registry still holds the textures of the first run, so loading their names again must
    // not itself be an error.
    printed = failureOf([&] { return loadTextures(folder.file("data")); });
    EXPECT_NE(printed.find("textures/branch.png\": missing"), std::string::npos) << printed;

    const Bytes mesh = meshFile();
    // The bin list ends the file, so losing one byte cuts its last entry short.
    writeFile(data("models/diruvA-1.rmsh"), Bytes(mesh.begin(), mesh.end() - 1));
    printed = failureOf([&] { return loadMeshes(folder.file("data")); });
    EXPECT_NE(printed.find("models/diruvA-1.rmsh\": truncated bin list"), std::string::npos) << printed;
    // Loading stops at the first bad file: names after it in the list are absent, and those before
    // it stay registered.
    EXPECT_TRUE(MeshRegistry::instance().find("davovA-1.rmsh") == nullptr);
    EXPECT_TRUE(MeshRegistry::instance().find("viroduvererA-1.rmsh"));
}

TEST_F(ResourcesGLTest, MeshesLoadUnderTheirFileNames)
{
    writeMeshes();
    ASSERT_TRUE(loadMeshes(folder.file("data")));
    EXPECT_EQ(MeshRegistry::instance().all().size(), meshFileNames.size());
    const Ref<Mesh>& sky = MeshRegistry::instance().find("sky-1.rmsh");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->binCount(), 1);
    // The generated mesh has flags 0x01, position alone, which makes 12 bytes per vertex.
    EXPECT_EQ(sky->vertexBuffer->stride, 12);
}

} // namespace
