// Textures on the fake driver: the format table, the parameter mirror, creation
// sequences and the compressed-upload arithmetic.
#include "FakeGL.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Calls = std::vector<GLCall>;
using S = TextureSwizzle;

// What create should send and mirror for one format. A pixelFormat of 0 marks a compressed format,
// for which create sends neither swizzle nor image; the test branches on that.
struct FormatRow {
    TextureFormat format;
    GLenum internalFormat, pixelFormat, pixelType;
    S swizzle[4]; // the mirror after create
    bool compare;
};

// Every format with what GL receives for it and the swizzle it reads with.
const FormatRow formatRows[] = {
    {TextureFormat::R8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {S::Red, S::Red, S::Red, S::One}, false},
    {TextureFormat::RG8, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {S::Red, S::Red, S::Red, S::Green}, false},
    {TextureFormat::RGB8, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, {S::Red, S::Green, S::Blue, S::One}, false},
    {TextureFormat::RGBA8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {S::Red, S::Green, S::Blue, S::Alpha}, false},
    {TextureFormat::Depth16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {S::Red, S::Red, S::Red, S::Red}, true},
    {TextureFormat::Depth24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, {S::Red, S::Red, S::Red, S::Red}, true},
    {TextureFormat::Depth32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_FLOAT, {S::Red, S::Red, S::Red, S::Red}, true},
    {TextureFormat::Depth24Stencil8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {S::Red, S::Red, S::Red, S::Red}, true},
    {TextureFormat::R16F, GL_R16F, GL_RED, GL_HALF_FLOAT, {S::Red, S::Red, S::Red, S::One}, false},
    {TextureFormat::R32F, GL_R32F, GL_RED, GL_FLOAT, {S::Red, S::Red, S::Red, S::One}, false},
    {TextureFormat::Depth32F, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, {S::Red, S::Green, S::Blue, S::Alpha}, false},
    {TextureFormat::RGBA16F, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, {S::Red, S::Green, S::Blue, S::Alpha}, false},
    {TextureFormat::RGBA32F, GL_RGBA32F, GL_RGBA, GL_FLOAT, {S::Red, S::Green, S::Blue, S::Alpha}, false},
    {TextureFormat::Depth32FStencil8, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, {S::Red, S::Green, S::Blue, S::Alpha}, false},
    {TextureFormat::DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {S::Red, S::Green, S::Blue, S::Alpha}, false},
    {TextureFormat::DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {S::Red, S::Green, S::Blue, S::Alpha}, false},
    {TextureFormat::DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {S::Red, S::Green, S::Blue, S::Alpha}, false},
};

TEST(TextureCreate, EveryFormatAllocatesAndMirrorsAsItsTableRowSays)
{
    FakeGL fake;
    for (const FormatRow& row : formatRows) {
        Ref<Texture2D> texture(new Texture2D);
        // Cleared after construction, so the expected list begins with glGenTextures and shows
        // that the name is made by create and not by the constructor.
        fake.clear();
        EXPECT_TRUE(texture->create(8, 4, row.format));
        // Read after create, since the name is not assigned before that.
        const GLuint name = texture->name;
        const int label = int(row.format);
        EXPECT_EQ(texture->format, row.format) << label;
        const TextureParams p = texture->params();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p.swizzle[i], row.swizzle[i]) << label << " channel " << i;
        EXPECT_EQ(p.compare, row.compare) << label;
        EXPECT_EQ(p.minFilter, TextureFilter::Linear) << label;
        EXPECT_EQ(p.magFilter, TextureFilter::Linear) << label;
        EXPECT_EQ(p.wrapS, TextureWrap::Repeat) << label;

        // The fake records pointers as numbers, so pointerArg turns the address of name into the
        // value to compare. Of the filters and wraps just the min filter is sent: linear
        // magnification and repeat are already GL's initial values, while its initial min filter
        // is not linear.
        Calls expected = {{"glGenTextures", {1, pointerArg(&texture->name)}},
                          {"glActiveTexture", {GL_TEXTURE15}},
                          {"glBindTexture", {GL_TEXTURE_2D, double(name)}},
                          {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}}};
        const bool uncompressed = row.pixelFormat != 0;
        if (uncompressed) {
            const GLenum swizzleNames[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                            GL_TEXTURE_SWIZZLE_A};
            // Indexed by the value of TextureSwizzle, so One must be the fifth entry and Zero the
            // sixth.
            const GLenum swizzleValues[6] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA, GL_ONE, GL_ZERO};
            for (int i = 0; i < 4; ++i)
                expected.push_back({"glTexParameteri", {GL_TEXTURE_2D, double(swizzleNames[i]),
                                                        double(swizzleValues[int(row.swizzle[i])])}});
        }
        // The compare mode is sent for every format, even when it is GL_NONE.
        expected.push_back({"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE,
                                                double(row.compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE)}});
        // The final 0 is a null data pointer: storage is allocated without content. Compressed
        // formats get theirs later, level by level, from uploadCompressed.
        if (uncompressed)
            expected.push_back({"glTexImage2D", {GL_TEXTURE_2D, 0, double(row.internalFormat), 8, 4, 0,
                                                 double(row.pixelFormat), double(row.pixelType), 0}});
        // The work unit is selected again before unbinding, so the unbind lands there even if
        // another unit became active in between.
        expected.push_back({"glActiveTexture", {GL_TEXTURE15}});
        expected.push_back({"glBindTexture", {GL_TEXTURE_2D, 0}});
        // Comparing the whole list also catches extra calls and a changed order, which separate
        // checks would let through.
        EXPECT_EQ(fake.calls(), expected) << label;
    }
}

TEST(TextureParamsMirror, UnchangedParamsStillSendSwizzleAndCompareOnly)
{
    FakeGL fake;
    Ref<Texture2D> colour(new Texture2D);
    colour->create(4, 4, TextureFormat::RGB8);
    Ref<Texture2D> compressed(new Texture2D);
    compressed->create(4, 4, TextureFormat::DXT5);
    fake.clear();
    // Hands the texture its own parameters back. Filters and wraps are compared with the mirror
    // and skipped, but the four swizzles and the compare mode go out each time: five calls. None
    // of them is a bind, so on a real driver the texture has to be bound before setParams.
    colour->setParams(colour->params());
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE}},
                            }));
    fake.clear();
    compressed->setParams(compressed->params());
    // A compressed format has no swizzle to send, which leaves the compare mode.
    EXPECT_EQ(fake.calls(), (Calls{{"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE}}}));
}

TEST(TextureParamsMirror, ChangedFiltersAndWrapsAreSentOnceInOrder)
{
    FakeGL fake;
    Ref<Texture2D> texture(new Texture2D);
    // A compressed format keeps the four swizzle calls out of the lists below.
    texture->create(4, 4, TextureFormat::DXT1);
    TextureParams p = texture->params();
    // The fields are set in a jumbled order, so the order expected below, mag, min, wraps and then
    // compare, can only come from setParams. wrapS keeps its value and is not sent.
    p.wrapR = TextureWrap::MirroredRepeat;
    p.minFilter = TextureFilter::LinearMipmapLinear;
    p.magFilter = TextureFilter::Nearest;
    p.wrapT = TextureWrap::ClampToBorder;
    p.compare = true;
    fake.clear();
    texture->setParams(p);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_MIRRORED_REPEAT}},
                                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE}},
                            }));
    fake.clear();
    texture->setParams(p);
    // The first call updated the mirror, so the same values now cost just the compare mode.
    EXPECT_EQ(fake.calls().size(), 1u);
}

TEST(CompressedUpload, FiveByThreeDXT1InThreeLevels)
{
    FakeGL fake;
    Ref<Texture2D> texture(new Texture2D);
    texture->create(5, 3, TextureFormat::DXT1);
    // 16 + 8 + 8 bytes for the three levels. The fake compares addresses and sizes, so the content
    // plays no part.
    const unsigned char data[32] = {};
    fake.clear();
    texture->uploadCompressed(3, data);
    const double base = pointerArg(data);
    const double dxt1 = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    // Level 0 is 5x3, or 2x1 blocks of 8 bytes, 16 in all. The next two levels take one block
    // each, so the data pointer moves to 16 and then 24.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glCompressedTexImage2D", {GL_TEXTURE_2D, 0, dxt1, 5, 3, 0, 16, base}},
                                {"glCompressedTexImage2D", {GL_TEXTURE_2D, 1, dxt1, 2, 1, 0, 8, base + 16}},
                                {"glCompressedTexImage2D", {GL_TEXTURE_2D, 2, dxt1, 1, 1, 0, 8, base + 24}},
                            }));
    // Callers size their buffers with this function, so it has to add up the same bytes that
    // uploadCompressed walks through; a smaller result would let the upload read past the end.
    EXPECT_EQ(compressedImageSize(TextureFormat::DXT1, 5, 3, 3), 32u);
}

TEST(CompressedUpload, ImageSizes)
{
    struct Case {
        TextureFormat format;
        int32_t width, height, levels;
        size_t bytes;
    };
    // The seven levels of 64x16 take 16x4, 8x2, 4x1, 2x1, 1, 1 and 1 blocks, 89 in all, which at
    // 16 bytes is 1424. For 1x8 the heights 8, 4, 2, 1 take 2, 1, 1, 1 blocks of 8 bytes: 40.
    const Case cases[] = {
        {TextureFormat::DXT1, 5, 3, 0, 16},   // 0 levels count as one
        {TextureFormat::DXT5, 5, 3, 1, 32},   // 16 bytes a block
        {TextureFormat::DXT3, 4, 4, 3, 48},   // 4x4, 2x2, 1x1: one block each
        {TextureFormat::DXT5, 64, 16, 7, 16 * (64 + 16 + 4 + 2 + 1 + 1 + 1)},
        {TextureFormat::DXT1, 1, 8, 4, 8 * (2 + 1 + 1 + 1)}, // height halves on while width stays 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(compressedImageSize(c.format, c.width, c.height, c.levels), c.bytes)
            << c.width << "x" << c.height << " levels " << c.levels;
}

TEST(CompressedUpload, CubeFacesConsumeTheDataBackToBackAndMissingFacesGetEmptyLevels)
{
    FakeGL fake;
    Ref<TextureCube> cube(new TextureCube);
    cube->create(8, 8, TextureFormat::DXT5);
    // 80 bytes a face, 480 in all: 8x8 is four blocks of 16 bytes and the 4x4 level one more.
    std::vector<unsigned char> data(6 * compressedImageSize(TextureFormat::DXT5, 8, 8, 2));
    const double base = pointerArg(data.data());
    const size_t face = compressedImageSize(TextureFormat::DXT5, 8, 8, 2); // 64 + 16

    fake.clear();
    cube->uploadCompressed(0x3F, 2, data.data());
    const Calls uploads = fake.named("glCompressedTexImage2D");
    // Six faces of two levels. The loop below indexes all twelve, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(uploads.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        // Levels come face by face, so entry 2i is face i at level 0 and 2i + 1 the same face at
        // level 1. Argument 6 is the byte count and 7 the data pointer.
        EXPECT_EQ(uploads[2 * i].args[0], GL_TEXTURE_CUBE_MAP_POSITIVE_X + i);
        EXPECT_EQ(uploads[2 * i].args[7], base + double(i * face));
        EXPECT_EQ(uploads[2 * i + 1].args[6], 16);
        // Level 1 follows its own level 0 directly, 64 bytes into the face. For face 2 that is 2 *
        // 80 + 64 = 224.
        EXPECT_EQ(uploads[2 * i + 1].args[7], base + double(i * face + 64));
    }

    // Only -X and +Z present: they take the first two faces' worth of data.
    fake.clear();
    // 0x12 sets bits 1 and 4, so two faces use up 160 bytes and the rest of the buffer is left
    // unread.
    cube->uploadCompressed(0x12, 2, data.data());
    const double rgba = GL_RGBA;
    const double bytes = GL_UNSIGNED_BYTE;
    const double dxt5 = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    // The call for a level of a face outside the mask: plain RGBA of the right size with a null
    // pointer, so storage without content.
    auto empty = [&](GLenum faceTarget, int level, int size) {
        return GLCall("glTexImage2D", {double(faceTarget), double(level), rgba, double(size), double(size), 0, rgba, bytes, 0});
    };
    // The call for a level taken from the data. offset counts from the start of the whole buffer,
    // not of the face.
    auto filled = [&](GLenum faceTarget, int level, int size, size_t offset, size_t length) {
        return GLCall("glCompressedTexImage2D", {double(faceTarget), double(level), dxt5, double(size), double(size), 0,
                                                 double(length), base + double(offset)});
    };
    // +Z is face 4 but reads from byte 80, not 4 * 80 = 320, because the position moves on just
    // for faces that are present. The data must therefore be packed with no gaps for the others.
    // Faces outside the mask still get both levels, in their normal place in the order.
    EXPECT_EQ(fake.calls(), (Calls{
                                empty(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 8),
                                empty(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 1, 4),
                                filled(GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 0, 8, 0, 64),
                                filled(GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 1, 4, 64, 16),
                                empty(GL_TEXTURE_CUBE_MAP_POSITIVE_Y, 0, 8),
                                empty(GL_TEXTURE_CUBE_MAP_POSITIVE_Y, 1, 4),
                                empty(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 0, 8),
                                empty(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 1, 4),
                                filled(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 0, 8, 80, 64),
                                filled(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 1, 4, 144, 16),
                                empty(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, 8),
                                empty(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 1, 4),
                            }));
}

TEST(TextureCreate, CubeMapsClampAndAllocateSixFaces)
{
    FakeGL fake;
    Ref<TextureCube> cube(new TextureCube);
    cube->create(16, 16, TextureFormat::RGBA8);
    const TextureParams p = cube->params();
    // Clamping on all three axes stops filtering at a face's edge from wrapping round to its
    // opposite side. This differs from the repeat that 2D textures keep.
    EXPECT_EQ(p.wrapS, TextureWrap::ClampToEdge);
    EXPECT_EQ(p.wrapT, TextureWrap::ClampToEdge);
    EXPECT_EQ(p.wrapR, TextureWrap::ClampToEdge);
    const Calls images = fake.named("glTexImage2D");
    ASSERT_EQ(images.size(), 6u);
    // The six face targets are consecutive enums starting at +X.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(images[i].args[0], GL_TEXTURE_CUBE_MAP_POSITIVE_X + i);
    // The three wraps are sent here because clamping differs from GL's initial repeat; a 2D
    // texture sends none.
    EXPECT_EQ(fake.named("glTexParameteri").size(), 1u + 3u + 4u + 1u); // min filter, wraps, swizzle, compare
}

TEST(TextureCreate, OneDimensionalAndRenderbufferSequences)
{
    FakeGL fake;
    Ref<Texture1D> line(new Texture1D);
    line->create(256, TextureFormat::RGBA8);
    EXPECT_EQ(fake.named("glTexImage1D"),
              (Calls{{"glTexImage1D", {GL_TEXTURE_1D, 0, GL_RGBA8, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, 0}}}));
    // The last call takes the texture off its target again, as in the 2D case.
    EXPECT_EQ(fake.calls().back(), GLCall("glBindTexture", {GL_TEXTURE_1D, 0}));

    Ref<RenderBuffer> depth(new RenderBuffer);
    fake.clear();
    depth->create(768, 512, TextureFormat::Depth24);
    // Read after create, which fills it in.
    const double name = depth->name;
    // Renderbuffers do not use texture units, so no unit is selected first. Storage takes the
    // internal format alone, as there is no pixel data to describe.
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glGenRenderbuffers", {1, pointerArg(&depth->name)}},
                                {"glBindRenderbuffer", {GL_RENDERBUFFER, name}},
                                {"glRenderbufferStorage", {GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 768, 512}},
                                {"glBindRenderbuffer", {GL_RENDERBUFFER, 0}},
                            }));
    fake.clear();
    // Each reset drops the last reference, which deletes the GL object at once. The expected names
    // follow the order of these two lines.
    line.reset();
    depth.reset();
    EXPECT_EQ(fake.names(), (std::vector<std::string>{"glDeleteTextures", "glDeleteRenderbuffers"}));
}

// Work on a texture outside drawing binds it on the work unit only, never on a unit a
// sampler set may hold, and unbinds it after.
TEST(TextureCreate, MipmapsAndCopiesBindOnTheWorkUnitAroundTheCall)
{
    FakeGL fake;
    Ref<Texture2D> texture(new Texture2D);
    texture->create(64, 32, TextureFormat::RGBA8);
    const double name = texture->name;
    struct Case {
        const char* label;
        // A pointer to a const member function, so both operations run through the same loop and
        // the same expected sequence.
        void (Texture2D::*work)() const;
        GLCall call;
    };
    // The copy fills the whole of level 0: no offset in the texture, source corner 0, 0 in the
    // read framebuffer, and the texture's own 64x32 size.
    const Case cases[] = {
        {"mipmaps", &Texture2D::generateMipmaps, {"glGenerateMipmap", {GL_TEXTURE_2D}}},
        {"copy", &Texture2D::copyFromReadFramebuffer, {"glCopyTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 0, 0, 64, 32}}},
    };
    for (const Case& c : cases) {
        fake.clear();
        (texture.get()->*c.work)();
        // The bind comes first because both calls act on whatever is bound to the target of the
        // active unit. Afterwards unit 15 is left active with nothing bound to GL_TEXTURE_2D.
        EXPECT_EQ(fake.calls(), (Calls{{"glActiveTexture", {GL_TEXTURE15}},
                                       {"glBindTexture", {GL_TEXTURE_2D, name}},
                                       c.call,
                                       {"glActiveTexture", {GL_TEXTURE15}},
                                       {"glBindTexture", {GL_TEXTURE_2D, 0}}}))
            << c.label;
    }
}

} // namespace
