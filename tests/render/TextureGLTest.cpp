// Textures and framebuffers on a real (headless) GL 3.3 core context.
#include "render/Device.h"
#include "render/Framebuffer.h"
#include "render/Texture.h"
#include "tests/support/GLContext.h"

#include <vector>

namespace {

// Reads from whatever texture is bound to the target, so callers bind first. A failed query leaves
// value untouched, and -1 matches no size or enum the tests expect.
GLint levelParameter(GLenum target, GLint level, GLenum parameter)
{
    GLint value = -1;
    glGetTexLevelParameteriv(target, level, parameter, &value);
    return value;
}

GLint textureParameter(GLenum target, GLenum parameter)
{
    GLint value = -1;
    glGetTexParameteriv(target, parameter, &value);
    return value;
}

struct TextureGLTest : GLTest {};

TEST_F(TextureGLTest, EveryUncompressedFormatAllocatesWithItsInternalFormatAndSwizzle)
{
    // Indexed by the numeric value of TextureFormat, so the order must follow the enum. The next
    // table does the same for TextureSwizzle.
    const GLenum internalFormats[] = {
        GL_R8, GL_RG8, GL_RGB8, GL_RGBA8, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32,
        GL_DEPTH24_STENCIL8, GL_R16F, GL_R32F, GL_DEPTH_COMPONENT32F, GL_RGBA16F, GL_RGBA32F, GL_DEPTH32F_STENCIL8,
    };
    const GLenum swizzleValues[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA, GL_ONE, GL_ZERO};
    // The 14 uncompressed formats. The compressed ones are left out because create allocates no
    // level for them, which leaves nothing to query.
    for (int f = 0; f < 14; ++f) {
        Ref<Texture2D> texture(new Texture2D);
        texture->create(8, 4, TextureFormat(f));
        texture->bind();
        // Some drivers store Depth32 with fewer bits and say so; the size must be right.
        if (internalFormats[f] != GL_DEPTH_COMPONENT32) {
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GLint(internalFormats[f])) << f;
        }
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 8) << f;
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT), 4) << f;
        // The expected values come from the texture's own mirror, so this checks that GL agrees
        // with the mirror. Whether the mirror itself is right is checked against the format table
        // on the fake driver.
        const TextureParams p = texture->params();
        const GLenum swizzleNames[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                        GL_TEXTURE_SWIZZLE_A};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, swizzleNames[i]), GLint(swizzleValues[int(p.swizzle[i])])) << f;
        // GL's initial min filter uses mipmaps, and with a single level the texture would be
        // incomplete.
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR) << f;
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE),
                  p.compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE) << f;
        texture->unbind();
        // Reading the error also clears it, so a failure is reported for the format that caused it
        // and not for the next one.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << f;
    }
}

TEST_F(TextureGLTest, UploadedPixelsReadBack)
{
    const unsigned char pixels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Ref<Texture2D> texture(new Texture2D);
    texture->create(2, 2, TextureFormat::RGBA8);
    texture->bind();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture->upload(pixels);
    // Reading back pads each row to GL's default pack alignment of 4. Two RGBA pixels make 8
    // bytes, so no padding is written and 16 bytes are enough; another width or format may need
    // more.
    std::vector<unsigned char> back(sizeof pixels);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    texture->unbind();
    EXPECT_EQ(back, std::vector<unsigned char>(pixels, pixels + sizeof pixels));

    Ref<Texture1D> ramp(new Texture1D);
    ramp->create(4, TextureFormat::R8);
    ramp->bind();
    // Takes the first 4 bytes of the same array, one per texel. Just the width is checked, not the
    // content.
    ramp->upload(pixels);
    EXPECT_EQ(levelParameter(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH), 4);
    ramp->unbind();
}

// GLEW fills this flag in when it is initialised on a context, so ask from inside a test body,
// after the fixture has set up.
bool hasS3TC()
{
    return GLEW_EXT_texture_compression_s3tc != 0;
}

TEST_F(TextureGLTest, CompressedLevelsHaveTheSizesTheUploadComputes)
{
    if (!hasS3TC())
        GTEST_SKIP() << "no S3TC on this driver";
    struct Case {
        TextureFormat format;
        GLint levelSizes[3];
    };
    // DXT1 stores a 4x4 block in 8 bytes, DXT3 and DXT5 in 16. A 5x3 image rounds up to 2x1
    // blocks, 16 or 32 bytes, and the two smaller levels still take one whole block each.
    const Case cases[] = {
        {TextureFormat::DXT1, {16, 8, 8}},
        {TextureFormat::DXT3, {32, 16, 16}},
        {TextureFormat::DXT5, {32, 16, 16}},
    };
    // Each side halves, rounds down and stops at 1: 5, 2, 1 and 3, 1, 1.
    const GLint widths[3] = {5, 2, 1};
    const GLint heights[3] = {3, 1, 1};
    for (const Case& c : cases) {
        // 32 bytes for DXT1 and 64 for the others. The fill value does not matter, as just sizes
        // are checked.
        std::vector<unsigned char> data(compressedImageSize(c.format, 5, 3, 3), 0x55);
        Ref<Texture2D> texture(new Texture2D);
        texture->create(5, 3, c.format);
        texture->bind();
        texture->uploadCompressed(3, data.data());
        for (GLint level = 0; level < 3; ++level) {
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE), c.levelSizes[level])
                << int(c.format) << " level " << level;
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH), widths[level]);
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT), heights[level]);
        }
        texture->unbind();
    }
}

TEST_F(TextureGLTest, CubeFaceMaskChoosesCompressedOrEmptyFaces)
{
    if (!hasS3TC())
        GTEST_SKIP() << "no S3TC on this driver";
    // Bit i stands for face i in GL's order +X, -X, +Y, -Y, +Z, -Z. 0x3F is all six, 0x03 both X
    // faces, and 0x24, bits 2 and 5, is +Y and -Z.
    const uint32_t masks[] = {0x3F, 0x03, 0x24};
    for (uint32_t mask : masks) {
        Ref<TextureCube> cube(new TextureCube);
        cube->create(8, 8, TextureFormat::DXT1);
        // Room for all six faces whatever the mask: 32 + 8 bytes a face, 240 in all.
        std::vector<unsigned char> data(6 * compressedImageSize(TextureFormat::DXT1, 8, 8, 2));
        cube->bind();
        cube->uploadCompressed(mask, 2, data.data());
        for (int face = 0; face < 6; ++face) {
            const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
            const bool present = mask & (1u << face);
            // A face outside the mask still gets its levels, but uncompressed. That is why the
            // width at level 1 is checked for every face and the compressed size for present ones.
            EXPECT_EQ(levelParameter(target, 0, GL_TEXTURE_COMPRESSED), present ? GL_TRUE : GL_FALSE)
                << std::hex << mask << " face " << face;
            EXPECT_EQ(levelParameter(target, 1, GL_TEXTURE_WIDTH), 4);
            if (present) {
                EXPECT_EQ(levelParameter(target, 1, GL_TEXTURE_COMPRESSED_IMAGE_SIZE), 8);
            }
        }
        cube->unbind();
    }
}

struct FramebufferGLTest : GLTest {
    // Makes an attachment with storage allocated, 16x8 like the framebuffers below. The tests also
    // use it for depth formats, despite its name.
    Ref<Texture> colour(TextureFormat format = TextureFormat::RGBA8)
    {
        Ref<Texture2D> t(new Texture2D);
        t->create(16, 8, format);
        return t;
    }
};

TEST_F(FramebufferGLTest, CompleteTargetsAndTheDrawBuffersTheDeviceSelects)
{
    Ref<Device> device(new Device);
    Ref<Framebuffer> gbuffer(new Framebuffer);
    gbuffer->width = 16;
    gbuffer->height = 8;
    // Slots 0 and 2 are colour attachments and slot 6 takes combined depth and stencil. The shadow
    // target below puts its depth-only buffer in slot 4.
    gbuffer->attach(0, colour());
    gbuffer->attach(2, colour(TextureFormat::RGBA16F));
    gbuffer->attach(6, colour(TextureFormat::Depth24Stencil8));
    ASSERT_TRUE(gbuffer->build());
    EXPECT_NE(gbuffer->name, 0u);

    Ref<RenderBuffer> depthStore(new RenderBuffer);
    depthStore->create(16, 8, TextureFormat::Depth24);
    Ref<Framebuffer> shadow(new Framebuffer);
    shadow->width = 16;
    shadow->height = 8;
    shadow->attach(4, depthStore);
    ASSERT_TRUE(shadow->build());

    device->bindFramebuffer(gbuffer);
    GLint drawBuffer[3] = {};
    for (int i = 0; i < 3; ++i)
        glGetIntegerv(GL_DRAW_BUFFER0 + i, &drawBuffer[i]);
    // Draw buffers are packed: colour slot 2 becomes draw buffer 1, with no gap for the unused
    // slot 1. Shader outputs therefore follow the order of the attached slots, not their numbers.
    EXPECT_EQ(drawBuffer[0], GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(drawBuffer[1], GL_COLOR_ATTACHMENT2);
    EXPECT_EQ(drawBuffer[2], GL_NONE);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL returns x, y, width and height. The last two match the size set on the framebuffer, so
    // binding a target also sets the viewport.
    EXPECT_EQ(viewport[2], 16);
    EXPECT_EQ(viewport[3], 8);

    device->bindFramebuffer(shadow);
    // GL_NONE is 0, so starting from -1 tells a real answer from a query that wrote nothing.
    GLint draw = -1, read = -1;
    glGetIntegerv(GL_DRAW_BUFFER0, &draw);
    glGetIntegerv(GL_READ_BUFFER, &read);
    // With no colour attachment both buffers must be off; in GL 3.3 a draw or read buffer that
    // names an empty attachment makes the framebuffer incomplete.
    EXPECT_EQ(draw, GL_NONE);
    EXPECT_EQ(read, GL_NONE);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    device->bindFramebuffer(nullptr);
    glGetError(); // the headless window may have no back buffer to select
}

TEST_F(FramebufferGLTest, IncompleteTargetsAreReportedAndDeleted)
{
    Ref<Framebuffer> depthAsColour(new Framebuffer);
    // A depth format cannot be rendered to as colour, so this target is incomplete even though its
    // texture has storage.
    depthAsColour->attach(0, colour(TextureFormat::Depth24));
    Ref<Texture2D> storageless(new Texture2D);
    storageless->create(16, 8, TextureFormat::DXT1); // compressed: no level allocated yet
    Ref<Framebuffer> empty(new Framebuffer);
    empty->attach(0, storageless);
    for (Framebuffer* fb : {depthAsColour.get(), empty.get()}) {
        EXPECT_FALSE(fb->build());
        // A failed build leaves the name at 0 but keeps the attachments, so the object still holds
        // its textures.
        EXPECT_EQ(fb->name, 0u);
        EXPECT_TRUE(fb->attachments[0].texture);
    }
    // The failed builds must not leave their target bound; 0 is the default framebuffer.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

} // namespace
