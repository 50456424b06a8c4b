// Framebuffer building on the fake driver: attachment calls by texture kind, the
// draw-buffer list and the incomplete path.
#include "FakeGL.h"
#include "render/Framebuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Calls = std::vector<GLCall>;

TEST(FramebufferBuild, ColourSlotsBecomeDrawBuffersInSlotOrder)
{
    // The fake is declared before the framebuffer so that it outlives it: destroying a built
    // framebuffer still calls glDeleteFramebuffers.
    FakeGL fake;
    Ref<Framebuffer> fb(new Framebuffer);
    // Slot 2 is filled before slot 0, so the expected order, 10 then 12, can only come from
    // build() walking the slots and not from the order of the attach calls.
    fb->attach(2, fakeTexture<Texture2D>(12));
    fb->attach(0, fakeTexture<Texture2D>(10));
    fb->attach(4, fakeTexture<RenderBuffer>(14));
    fake.clear();
    EXPECT_TRUE(fb->build());
    const double name = fb->name;
    EXPECT_NE(name, 0);
    EXPECT_EQ(fake.calls(), (Calls{
                                {"glGenFramebuffers", {1, pointerArg(&fb->name)}},
                                {"glBindFramebuffer", {GL_FRAMEBUFFER, name}},
                                {"glFramebufferTexture2D", {GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 10, 0}},
                                {"glFramebufferTexture2D", {GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT2, GL_TEXTURE_2D, 12, 0}},
                                {"glFramebufferRenderbuffer", {GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 14}},
                                {"glCheckFramebufferStatus", {GL_FRAMEBUFFER}},
                                {"glBindFramebuffer", {GL_FRAMEBUFFER, 0}},
                            }));
    // The renderbuffer in slot 4 is the depth attachment and does not count. The unused slot 1
    // leaves no gap either: the second entry already names attachment 2.
    ASSERT_EQ(fb->drawBufferCount, 2);
    EXPECT_EQ(fb->drawBuffers[0], GLenum(GL_COLOR_ATTACHMENT0));
    EXPECT_EQ(fb->drawBuffers[1], GLenum(GL_COLOR_ATTACHMENT2));
}

TEST(FramebufferBuild, DepthStencilOnlyDrawsAndReadsNothing)
{
    FakeGL fake;
    Ref<Framebuffer> fb(new Framebuffer);
    fb->attach(6, fakeTexture<Texture2D>(20));
    fake.clear();
    EXPECT_TRUE(fb->build());
    EXPECT_EQ(fb->drawBufferCount, 0);
    const Calls& calls = fake.calls();
    // The two calls at 3 and 4 stand where the status check would otherwise follow the attachment.
    // The assertion stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[2], GLCall("glFramebufferTexture2D", {GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 20, 0}));
    EXPECT_EQ(calls[3], GLCall("glDrawBuffer", {GL_NONE}));
    EXPECT_EQ(calls[4], GLCall("glReadBuffer", {GL_NONE}));
}

TEST(FramebufferBuild, CubeFacesAndOneDimensionalTargets)
{
    FakeGL fake;
    Ref<Framebuffer> fb(new Framebuffer);
    fb->attach(1, fakeTexture<TextureCube>(30));
    // For a cube map the layer picks the face, counted from GL_TEXTURE_CUBE_MAP_POSITIVE_X: +X,
    // -X, +Y, so 3 gives -Y. The level becomes the last argument.
    fb->attachments[1].layer = 3;
    fb->attachments[1].level = 2;
    fb->attach(3, fakeTexture<Texture1D>(31));
    fake.clear();
    fb->build();
    EXPECT_EQ(fake.named("glFramebufferTexture2D"),
              (Calls{{"glFramebufferTexture2D", {GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 30, 2}}}));
    EXPECT_EQ(fake.named("glFramebufferTexture1D"),
              (Calls{{"glFramebufferTexture1D", {GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT3, GL_TEXTURE_1D, 31, 0}}}));
}

TEST(FramebufferBuild, CubeFaceOutsideTheSixIsLeftOut)
{
    // Valid faces are 0 to 5. The values -1 and 6 sit just outside either end, where adding the
    // layer to the first face's enum would name something that is not a face.
    for (int32_t layer : {-1, 6, 1000}) {
        FakeGL fake;
        Ref<Framebuffer> fb(new Framebuffer);
        fb->attach(0, fakeTexture<TextureCube>(30));
        fb->attachments[0].layer = layer;
        fake.clear();
        fb->build();
        EXPECT_TRUE(fake.named("glFramebufferTexture2D").empty()) << layer;
    }
}

TEST(FramebufferBuild, IncompleteIsDeletedButKeepsItsAttachments)
{
    FakeGL fake;
    fake.framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    Ref<Framebuffer> fb(new Framebuffer);
    Ref<Texture> colour = fakeTexture<Texture2D>(40);
    fb->attach(0, colour);
    EXPECT_FALSE(fb->build());
    EXPECT_EQ(fb->name, 0u);
    // Slot 0 holds a colour texture, so a successful build would have counted one draw buffer
    // here.
    EXPECT_EQ(fb->drawBufferCount, 0);
    EXPECT_EQ(fb->attachments[0].texture, colour);
    EXPECT_EQ(fake.names().back(), "glDeleteFramebuffers");
}

TEST(FramebufferRelease, EmptiesEverySlotAndTheDestructorReleasesABuiltOne)
{
    FakeGL fake;
    Ref<Texture> colour = fakeTexture<Texture2D>(40);
    {
        Ref<Framebuffer> fb(new Framebuffer);
        fb->attach(0, colour);
        fb->attach(7, colour); // no such slot
        fb->attach(-1, colour);
        // One reference is the local one and the other is slot 0's. An out-of-range slot that kept
        // the texture would raise the count to 3 or 4.
        EXPECT_EQ(colour->refCount(), 2);
        fb->build();
        fb->release();
        EXPECT_EQ(fb->name, 0u);
        EXPECT_EQ(fb->drawBufferCount, 0);
        EXPECT_FALSE(fb->attachments[0].texture);
        // Releasing drops the textures but leaves each slot's attachment point in place, which
        // lets the same object be filled and built again below.
        EXPECT_EQ(fb->attachments[5].point, AttachmentPoint::Stencil);
        fb->attach(0, colour);
        fb->build();
        fake.clear();
    }
    EXPECT_EQ(fake.names(), std::vector<std::string>{"glDeleteFramebuffers"});
    EXPECT_EQ(colour->refCount(), 1);
}

} // namespace
