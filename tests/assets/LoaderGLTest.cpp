// The image and mesh loaders on a real headless GL 3.3 core context: the kind and format
// of each texture, the uploaded pixels, compressed levels and faces, and mesh buffers.
#include "tests/support/GLContext.h"

#include "assets/DDSImage.h"
#include "assets/ImageLoaders.h"
#include "assets/Mesh.h"
#include "render/Device.h"

#include "Fixtures.h"

#include <png.h>

#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// Asks about the texture currently bound to the target, so bind it before calling. GL leaves the
// value alone when it rejects a query, and the -1 then shows up in the comparison.
GLint levelParameter(GLenum target, GLint level, GLenum parameter)
{
    GLint value = -1;
    glGetTexLevelParameteriv(target, level, parameter, &value);
    return value;
}

// Gives each test the shared GL context and a scratch folder of its own, plus helpers to load a
// PNG from memory and to read a texture back.
class LoaderGLTest : public GLTest {
protected:
    // This hides the base class's function of the same name, so the base one has to be called
    // here; it comes first because the device needs the context.
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        // A static local, so one device is created on the first call and stays referenced after
        // the suite.
        static Ref<Device> device(new Device); // binds the vertex array object meshes need
    }

    ScratchFolder folder;

    // Encodes the image and loads it without touching the disk. A failure is reported here with
    // the loader's reason and the result is then null, so tests ASSERT on it before using the
    // texture.
    Ref<Texture> loadPng(const PngSpec& spec, bool premultiply = false)
    {
        const Bytes file = encodePng(spec);
        PNGLoader loader;
        loader.premultiply = premultiply;
        Ref<Texture> texture = refCast<Texture>(loader.loadFromMemory(file.data(), file.size()));
        EXPECT_TRUE(texture) << loader.failure();
        return texture;
    }

    // Reads level 0 of a 1D or 2D texture, first stored row first. The size must be width * height
    // * channels of the requested format, since GL writes straight into the vector.
    static Bytes readBack(Texture& texture, GLenum format, size_t size)
    {
        Bytes pixels(size);
        const GLenum target = texture.target == TextureTarget::Texture1D ? GL_TEXTURE_1D : GL_TEXTURE_2D;
        texture.bind();
        // With the default pack alignment of 4, the 9-byte rows of a 3 x 2 RGB image would be
        // spaced 12 apart and GL would write 21 bytes into a buffer of 18.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        texture.unbind();
        return pixels;
    }
};

TEST_F(LoaderGLTest, PNGKindAndFormatFollowTheImage)
{
    PngSpec palette{2, 2, 8, PNG_COLOR_TYPE_PALETTE, {0, 1, 1, 0}};
    palette.palette = {10, 20, 30, 40, 50, 60};
    PngSpec paletteAlpha = palette;
    paletteAlpha.transparency = {0x80, 0xFF};
    // The kind depends on the height, 1 giving a 1D texture, and the format on the channels after
    // decoding: 16-bit grey becomes R8, and a palette becomes RGB8, or RGBA8 once it has
    // transparency.
    const struct {
        const char* name;
        PngSpec spec;
        TextureTarget target;
        TextureFormat format;
    } cases[] = {
        {"height 1", {4, 1, 8, PNG_COLOR_TYPE_RGBA, Bytes(16, 9)}, TextureTarget::Texture1D, TextureFormat::RGBA8},
        {"height 2", {4, 2, 8, PNG_COLOR_TYPE_RGBA, Bytes(32, 9)}, TextureTarget::Texture2D, TextureFormat::RGBA8},
        {"16-bit grey", {2, 2, 16, PNG_COLOR_TYPE_GRAY, Bytes(8, 200)}, TextureTarget::Texture2D, TextureFormat::R8},
        {"grey and alpha", {2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, Bytes(8, 7)}, TextureTarget::Texture2D, TextureFormat::RG8},
        {"palette", palette, TextureTarget::Texture2D, TextureFormat::RGB8},
        {"palette with transparency", paletteAlpha, TextureTarget::Texture2D, TextureFormat::RGBA8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture> texture = loadPng(c.spec);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->target, c.target);
        EXPECT_EQ(texture->format, c.format);
    }
    // The cast also proves that the object really is a Texture1D and does not merely carry that
    // target value.
    Ref<Texture1D> line = refCast<Texture1D>(loadPng(cases[0].spec));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->width, 4);
}

TEST_F(LoaderGLTest, PNGPixelsArriveBottomRowFirstAndPremultiplied)
{
    // 3 x 2 RGB: 9-byte rows, which GL reads with its default 4-byte row alignment.
    PngSpec rgb{3, 2, 8, PNG_COLOR_TYPE_RGB, {}};
    for (int i = 0; i < 18; ++i)
        rgb.rows.push_back(uint8_t(i + 1));
    Ref<Texture> texture = loadPng(rgb);
    ASSERT_TRUE(texture);
    Bytes expected;
    // The bottom file row, 10 to 18, comes first and the top row, 1 to 9, after it.
    for (int i = 9; i < 18; ++i)
        expected.push_back(uint8_t(i + 1));
    for (int i = 0; i < 9; ++i)
        expected.push_back(uint8_t(i + 1));
    EXPECT_EQ(readBack(*texture, GL_RGB, 18), expected);

    // The lower pixel arrives first. Products are shifted down by 8 bits, so even alpha 255 loses
    // a little: 1, 2, 3 become 0, 1, 2, as 3 * 255 = 765 and 765 >> 8 = 2. The upper pixel gives
    // 200 * 128 >> 8 = 100.
    const PngSpec rgba{1, 2, 8, PNG_COLOR_TYPE_RGBA, {200, 100, 50, 128, 1, 2, 3, 255}};
    texture = loadPng(rgba, true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(readBack(*texture, GL_RGBA, 8), (Bytes{0, 1, 2, 255, 100, 50, 25, 128}));
}

TEST_F(LoaderGLTest, PNGFromAStream)
{
    const Bytes file = encodePng({2, 2, 8, PNG_COLOR_TYPE_GRAY, Bytes(4, 1)});
    // Built from iterators, so the zero bytes inside the PNG do not end the string.
    std::istringstream in(std::string(file.begin(), file.end()));
    PNGLoader loader;
    EXPECT_TRUE(refCast<Texture2D>(loader.loadFromStream(in))) << loader.failure();
}

TEST_F(LoaderGLTest, JPEGGreyAndColour)
{
    writeJpeg(folder.file("grey.jpg"), 8, 8, 1, Bytes(64, 128));
    writeJpeg(folder.file("colour.jpg"), 8, 8, 3, Bytes(192, 60));
    // Height 1 selects a 1D texture for JPEG as it does for PNG.
    writeJpeg(folder.file("line.jpg"), 8, 1, 3, Bytes(24, 60));
    const struct {
        const char* file;
        TextureTarget target;
        TextureFormat format;
    } cases[] = {
        {"grey.jpg", TextureTarget::Texture2D, TextureFormat::R8},
        {"colour.jpg", TextureTarget::Texture2D, TextureFormat::RGB8},
        {"line.jpg", TextureTarget::Texture1D, TextureFormat::RGB8},
    };
    JPEGLoader loader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Ref<Texture> texture = refCast<Texture>(loader.loadFromFile(folder.file(c.file)));
        ASSERT_TRUE(texture) << loader.failure();
        EXPECT_EQ(texture->target, c.target);
        EXPECT_EQ(texture->format, c.format);
    }
}

// S3TC is an extension and not part of core GL 3.3, so tests that upload DXT data ask first and
// skip themselves without it.
bool hasS3TC()
{
    return GLEW_EXT_texture_compression_s3tc != 0;
}

// Builds a DDS file with patterned block data. A face mask of 0 means a plain 2D image with one
// chain; otherwise every set bit adds a full mip chain. DXT1 at 8 x 8 with 2 levels takes 32 + 8 =
// 40 bytes per face, so mask 0x03 needs 80.
Bytes ddsFile(TextureFormat format, uint32_t width, uint32_t height, uint32_t levels, uint32_t faceMask)
{
    const size_t faces = faceMask ? size_t(__builtin_popcount(faceMask)) : 1;
    Bytes data(size_t(compressedChainSize(width, height, levels, format)) * faces);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 13);
    DDSImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    image.levels = levels;
    image.faceMask = faceMask;
    // The image only points at the data, which therefore has to live until writeDDS returns.
    image.data = data.data();
    image.dataSize = data.size();
    return writeDDS(image);
}

TEST_F(LoaderGLTest, DDS2DWithMipChain)
{
    if (!hasS3TC())
        GTEST_SKIP() << "no S3TC on this driver";
    // 7 levels take the longer side from 64 down to 1, so the chain is complete.
    writeFile(folder.file("chain.dds"), ddsFile(TextureFormat::DXT5, 64, 16, 7, 0));
    writeFile(folder.file("single.dds"), ddsFile(TextureFormat::DXT1, 8, 8, 1, 0));
    DDSLoader loader;
    Ref<Texture2D> chain = refCast<Texture2D>(loader.loadFromFile(folder.file("chain.dds")));
    ASSERT_TRUE(chain) << loader.failure();
    EXPECT_EQ(chain->format, TextureFormat::DXT5);
    EXPECT_EQ(chain->params().minFilter, TextureFilter::LinearMipmapLinear);
    chain->bind();
    // DXT5 uses 16 bytes per 4 x 4 block, and partial blocks count as whole ones. Level 0 has 16 *
    // 4 = 64 blocks, or 1024 bytes; level 3 is 8 x 2, two blocks or 32 bytes; from 4 x 1 down one
    // block remains.
    const GLint sizes[] = {1024, 256, 64, 32, 16, 16, 16};
    for (GLint level = 0; level < 7; ++level)
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE), sizes[level]) << level;
    chain->unbind();

    Ref<Texture2D> single = refCast<Texture2D>(loader.loadFromFile(folder.file("single.dds")));
    ASSERT_TRUE(single) << loader.failure();
    // A single level must not get a mipmap filter, which expects a full chain.
    EXPECT_EQ(single->params().minFilter, TextureFilter::Linear);
}

TEST_F(LoaderGLTest, DDSCubeMapsUploadTheirFacesAndAllocateTheRest)
{
    if (!hasS3TC())
        GTEST_SKIP() << "no S3TC on this driver";
    // The first mask has all six faces, the second only the two lowest bits, +X and -X.
    for (uint32_t mask : {0x3Fu, 0x03u}) {
        SCOPED_TRACE(mask);
        const Bytes file = ddsFile(TextureFormat::DXT1, 8, 8, 2, mask);
        std::istringstream in(std::string(file.begin(), file.end()));
        DDSLoader loader;
        Ref<TextureCube> cube = refCast<TextureCube>(loader.loadFromStream(in));
        ASSERT_TRUE(cube) << loader.failure();
        cube->bind();
        for (GLenum face = 0; face < 6; ++face) {
            // Bit n of the mask stands for the n-th face counted from POSITIVE_X. A face missing
            // from the file is still allocated, but uncompressed, and its level 1 is 4 wide like
            // the others.
            const bool present = mask & (1u << face);
            EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_COMPRESSED), present ? 1 : 0)
                << face;
            EXPECT_EQ(levelParameter(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 1, GL_TEXTURE_WIDTH), 4) << face;
        }
        cube->unbind();
    }
}

// Writes a small mesh with 16-bit and then 32-bit indices, loads it and compares both the mesh's
// own description and the buffer sizes GL reports.
TEST_F(LoaderGLTest, MeshBuffersFollowTheFile)
{
    // Three vertices of 52 bytes, the stride expected below. The last attribute starts at 48,
    // leaving 4 bytes for the colour.
    Bytes vertices(3 * 52, 1);
    for (int32_t indexSize : {2, 4}) {
        SCOPED_TRACE(indexSize);
        Bytes indices(size_t(3 * indexSize), 0);
        // Sets the low byte of each index and leaves the others zero, giving 0, 1, 2 in
        // little-endian order. With 2-byte indices the bytes written are 0, 2 and 4.
        indices[0] = 0;
        indices[size_t(indexSize)] = 1;
        indices[size_t(2 * indexSize)] = 2;
        RawMesh raw;
        raw.flags = 0x1F;
        raw.vertexCount = 3;
        // The raw mesh refers to both vectors without owning them; they must outlive writeRawMesh.
        raw.vertices = vertices.data();
        raw.indexSize = indexSize;
        raw.indexCount = 3;
        raw.indices = indices.data();
        raw.bins = {{0, 0, 3, 0, 2, 4}};
        writeFile(folder.file("mesh.rmsh"), writeRawMesh(raw));

        RAWMeshLoader loader;
        Ref<Mesh> mesh = refCast<Mesh>(loader.loadFromFile(folder.file("mesh.rmsh")));
        ASSERT_TRUE(mesh) << loader.failure();
        EXPECT_EQ(mesh->vertexBuffer->stride, 52);
        ASSERT_EQ(mesh->vertexBuffer->attributeCount, 5);
        EXPECT_EQ(mesh->vertexBuffer->attributes[4].semantic, VertexSemantic::Color);
        EXPECT_EQ(mesh->vertexBuffer->attributes[4].offset, 48);
        EXPECT_EQ(mesh->indexBuffer->elementSize, indexSize);
        EXPECT_EQ(mesh->binCount(), 1);

        GLint size = 0;
        mesh->vertexBuffer->bind();
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 3 * 52);
        mesh->vertexBuffer->unbind();
        // In a core context the index buffer binding belongs to the vertex array object, so one
        // has to be bound here; the device made in the suite's setup provides it.
        mesh->indexBuffer->bind();
        glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 3 * indexSize);
        mesh->indexBuffer->unbind();
    }
}

} // namespace
