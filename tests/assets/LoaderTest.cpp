// The loader base, the shader loader over an in-memory file set, PNG decoding to memory
// and the registries: everything of the loaders that needs no GL context.
#include "assets/ImageLoaders.h"
#include "assets/Mesh.h"
#include "assets/ResourceRegistry.h"
#include "assets/ShaderLoader.h"

#include "Fixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sstream>

namespace {

// The extension is what follows the last dot of the file name, and it must equal a whole entry of
// the loader's list: "gls" is not taken for "glsl". All lower or all upper case matches, mixed
// case does not, and a dot in a folder name does not count.
TEST(Loader, HandlesExactExtensions)
{
    PNGLoader png;
    ShaderLoader shaders;
    JPEGLoader jpeg;
    const struct {
        const Loader& loader;
        const char* path;
        bool accepted;
    } cases[] = {
        {png, "pattern_01.png", true},
        {png, "PATTERN.PNG", true},
        {png, "mixed.Png", false},
        {png, "no_dot", false},
        {png, "trailing.", false},
        {png, "archive.png.bak", false},
        {png, "folder.png/file", false},
        {png, "data/textures/a.b.png", true},
        {shaders, "light.GS", true}, // the last entry of the list counts too
        {shaders, "light.glsl", true},
        {shaders, "light.gls", false},
        {jpeg, "photo.jfif", true},
        {jpeg, "photo.JPG", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.loader.handles(c.path), c.accepted) << c.path;
}

// A loader without a given entry point returns null and leaves a reason in failure(), instead of
// crashing or asserting. The reason's text is checked for JPEG from memory.
TEST(Loader, UnsupportedEntryPointsGiveNoneWithAReason)
{
    JPEGLoader jpeg;
    DDSLoader dds;
    RAWMeshLoader meshes;
    std::istringstream empty;
    const uint8_t byte = 0;
    EXPECT_FALSE(jpeg.loadFromMemory(&byte, 1));
    EXPECT_NE(jpeg.failure().find("not supported"), std::string::npos);
    EXPECT_FALSE(jpeg.loadFromStream(empty));
    EXPECT_FALSE(dds.loadFromMemory(&byte, 1));
    EXPECT_FALSE(meshes.loadFromMemory(&byte, 1));
}

TEST(Loader, FileFailuresSayWhy)
{
    ScratchFolder folder;
    // Four bytes with the right magic but no header behind them, so the loader must complain about
    // the length. The DDS file has a wrong fourth byte and fails on the magic itself.
    writeText(folder.file("short.rmsh"), "RMSH");
    writeText(folder.file("wrong.dds"), "DDS?");
    // The loaders in this table are raw pointers; each is handed to a Ref in the loop, which
    // releases it at the end of its round.
    const struct {
        Loader* loader;
        std::string path;
        const char* reason;
    } cases[] = {
        {new RAWMeshLoader, folder.file("absent.rmsh"), "missing"},
        {new RAWMeshLoader, folder.file("short.rmsh"), "truncated"},
        {new DDSLoader, folder.file("wrong.dds"), "magic"},
        {new PNGLoader, folder.file("absent.png"), "missing"},
        {new JPEGLoader, folder.file("absent.jpg"), "missing"},
    };
    for (const auto& c : cases) {
        Ref<Loader> loader(c.loader);
        EXPECT_FALSE(loader->loadFromFile(c.path)) << c.path;
        EXPECT_NE(loader->failure().find(c.reason), std::string::npos) << loader->failure();
    }
}

// Loads through the in-memory files and then goes through three kinds of failure, which
// missingFile() tells apart.
TEST(ShaderLoader, ExpandsIncludesIntoAShaderOfTheStage)
{
    MemoryFiles files;
    files.files["shaders/light.fs"] = "#version 330\n#include <common.glsl>\nvoid main() {}\n";
    files.files["shaders/common.glsl"] = "uniform vec4 tint;";
    files.files["shaders/broken.fs"] = "#include <absent.glsl>";
    files.files["shaders/empty.fs"] = "";
    ShaderLoader loader;
    loader.includeDirectory = "shaders/";
    // The loader keeps a plain pointer, so the file set has to outlive its use; being declared
    // first, it is destroyed last.
    loader.files = &files;

    Ref<Shader> shader = loader.load("shaders/light.fs", ShaderType::Fragment);
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->type, ShaderType::Fragment);
    EXPECT_EQ(shader->name, "shaders/light.fs");
    EXPECT_EQ(shader->source, "#version 330\nuniform vec4 tint;\nvoid main() {}\n");
    // Loading only prepares the source. No GL object exists yet, so the test runs without a
    // context.
    EXPECT_EQ(shader->glName, 0u);

    // missingFile() is true when the shader's own file is absent or empty. A missing include
    // counts as an ordinary failure: the flag is false and the message names the included file.
    EXPECT_FALSE(loader.load("shaders/absent.gs", ShaderType::Geometry));
    EXPECT_TRUE(loader.missingFile());
    EXPECT_FALSE(loader.load("shaders/empty.fs", ShaderType::Fragment));
    EXPECT_TRUE(loader.missingFile());
    EXPECT_FALSE(loader.load("shaders/broken.fs", ShaderType::Fragment));
    EXPECT_FALSE(loader.missingFile());
    EXPECT_NE(loader.failure().find("shaders/absent.glsl"), std::string::npos) << loader.failure();
}

// Unlike the default of decodePNG, rows come out top first, and they carry no padding: 2 rows of 3
// RGBA pixels are exactly 24 bytes.
TEST(PNGLoader, DecodePixelsGivesTopDownTightRows)
{
    ScratchFolder folder;
    PngSpec spec{3, 2, 8, PNG_COLOR_TYPE_RGBA, {}};
    for (int i = 0; i < 24; ++i)
        spec.rows.push_back(uint8_t(i * 10));
    // Byte 3 is the alpha of the first pixel; 128 replaces its patterned value of 30.
    spec.rows[3] = 128;
    writeFile(folder.file("image.png"), encodePng(spec));

    PNGLoader loader;
    loader.premultiply = true;
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0, channels = 0;
    ASSERT_TRUE(loader.decodePixels(folder.file("image.png"), pixels, width, height, channels)) << loader.failure();
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(channels, 4);
    ASSERT_EQ(pixels.size(), 24u);
    // Green of the first pixel: 10 * 128 = 1280, and 1280 >> 8 = 5. The second row starts at 3 * 4
    // = 12 with red 120 and alpha 150, giving 18000 >> 8 = 70.
    EXPECT_EQ(pixels[1], (10 * 128) >> 8); // first pixel, premultiplied by its alpha of 128
    EXPECT_EQ(pixels[12], 120 * 150 >> 8);  // second row comes second
    EXPECT_FALSE(loader.decodePixels(folder.file("absent.png"), pixels, width, height, channels));
}

// Uses reference counts to show who holds a mesh: a count of 1 is the test's own Ref, and 2 means
// the registry holds one as well. Names are compared with case.
TEST(ResourceRegistry, FirstRegistrationWinsAndUnknownNamesAreEmpty)
{
    MeshRegistry& registry = MeshRegistry::instance();
    EXPECT_EQ(&registry, &MeshRegistry::instance());
    Ref<Mesh> first(new Mesh), second(new Mesh);
    registry.add("sky-1.rmsh", first);
    registry.add("sky-1.rmsh", second);
    EXPECT_EQ(registry.find("sky-1.rmsh"), first);
    EXPECT_EQ(second->refCount(), 1); // not stored
    EXPECT_EQ(first->refCount(), 2);
    EXPECT_FALSE(registry.find("Sky-1.rmsh"));
    EXPECT_FALSE(registry.find("missing"));

    MeshRegistry::destroyInstance();
    EXPECT_EQ(first->refCount(), 1); // the registry's reference is gone, the object lives on
    // Asking for the instance again creates a new, empty registry, so the old entry is gone.
    EXPECT_FALSE(MeshRegistry::instance().find("sky-1.rmsh"));
    // Removes the registry created by the line above, so nothing carries over into later tests.
    MeshRegistry::destroyInstance();
}

} // namespace
