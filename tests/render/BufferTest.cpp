// Buffers, the vertex array object and queries on the fake driver.
#include "FakeGL.h"
#include "render/Buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Calls = std::vector<GLCall>;

TEST(VertexBufferLayout, AddAttributeChecksCountAndOffset)
{
    struct Case {
        const char* label;
        int32_t stride;
        int32_t offset;
        bool accepted;
    };
    // The offset alone is compared with the stride, and the limit is inclusive: 32 of 32 passes
    // although three components would start there, 33 does not. With a stride of 0 an offset of 4
    // is refused, so the stride has to be set before attributes are added.
    const Case cases[] = {
        {"inside", 32, 12, true},
        {"at the stride", 32, 32, true},
        {"past the stride", 32, 33, false},
        {"negative", 32, -1, false},
        {"stride not set yet", 0, 4, false},
    };
    for (const Case& c : cases) {
        VertexBuffer buffer;
        buffer.stride = c.stride;
        EXPECT_EQ(buffer.addAttribute(c.offset, VertexSemantic::Normal, 3), c.accepted) << c.label;
        EXPECT_EQ(buffer.attributeCount, c.accepted ? 1 : 0) << c.label;
    }
}

TEST(VertexBufferLayout, ASixthEntryIsRefusedAndChangesNothing)
{
    VertexBuffer buffer;
    buffer.stride = 64;
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(buffer.addAttribute(i * 4, VertexSemantic(i), 1 + i));
    // Offset 60 fits the stride of 64, so it is the full table of five entries that causes the
    // refusal.
    EXPECT_FALSE(buffer.addAttribute(60, VertexSemantic::Unknown, 1));
    EXPECT_EQ(buffer.attributeCount, 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(buffer.attributes[i].semantic, VertexSemantic(i));
        EXPECT_EQ(buffer.attributes[i].offset, i * 4);
        EXPECT_EQ(buffer.attributes[i].components, 1 + i);
    }
}

TEST(BufferDefaults, TargetsAccessUsageAndIndexSize)
{
    VertexBuffer vertices;
    EXPECT_EQ(vertices.target, BufferTarget::Array);
    EXPECT_EQ(vertices.access, BufferAccess::WriteOnly);
    EXPECT_EQ(vertices.usage, BufferUsage::StaticDraw);
    EXPECT_EQ(vertices.name, 0u);
    IndexBuffer indices;
    EXPECT_EQ(indices.target, BufferTarget::ElementArray);
    EXPECT_EQ(indices.elementSize, 2);
}

TEST(SemanticNames, MatchTheShaderInputNames)
{
    // Indexed by the enum's numeric value, so reordering VertexSemantic breaks this test as well
    // as renaming an input.
    const char* expected[] = {"POSITION", "NORMAL", "COLOR", "TANGENT", "TEXCOORD", "UNKNOWN"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(semanticName(VertexSemantic(i)), expected[i]);
}

TEST(BufferObjectCalls, CreateOnceUploadMapAndDelete)
{
    FakeGL fake;
    {
        Ref<VertexBuffer> buffer(new VertexBuffer);
        EXPECT_TRUE(buffer->create());
        const GLuint name = buffer->name;
        EXPECT_NE(name, 0u);
        // A second create keeps the first name and generates none; replacing it would lose the
        // only handle to the GL object.
        EXPECT_FALSE(buffer->create());
        EXPECT_EQ(buffer->name, name);
        EXPECT_EQ(fake.named("glGenBuffers").size(), 1u);

        fake.clear();
        int data[4] = {};
        buffer->bind();
        buffer->setData(BufferUsage::DynamicCopy, sizeof data, data);
        // Set to show that it has no effect: the map call below still asks for GL_WRITE_ONLY, and
        // the field reads WriteOnly afterwards.
        buffer->access = BufferAccess::ReadOnly;
        buffer->map();
        buffer->unmap();
        buffer->unbind();
        EXPECT_EQ(buffer->usage, BufferUsage::DynamicCopy);
        EXPECT_EQ(buffer->access, BufferAccess::WriteOnly);
        EXPECT_EQ(fake.calls(), (Calls{
                                    {"glBindBuffer", {GL_ARRAY_BUFFER, double(name)}},
                                    {"glBufferData", {GL_ARRAY_BUFFER, sizeof data, pointerArg(data), GL_DYNAMIC_COPY}},
                                    {"glMapBuffer", {GL_ARRAY_BUFFER, GL_WRITE_ONLY}},
                                    {"glUnmapBuffer", {GL_ARRAY_BUFFER}},
                                    {"glBindBuffer", {GL_ARRAY_BUFFER, 0}},
                                }));
        // Emptied just before the last reference goes, so what remains is the destructor's work.
        // The fake is declared outside the block and is still there to record it.
        fake.clear();
    }
    EXPECT_EQ(fake.names(), std::vector<std::string>{"glDeleteBuffers"});
}

TEST(BufferObjectCalls, ABufferThatWasNeverCreatedDeletesNothing)
{
    // Each object below dies at its closing brace with name 0, which must not reach a glDelete
    // call.
    FakeGL fake;
    { Ref<IndexBuffer> buffer(new IndexBuffer); }
    { Ref<Query> query(new Query(QueryType::SamplesPassed)); }
    { Ref<VertexArrayObject> vao(new VertexArrayObject); }
    EXPECT_EQ(fake.calls(), Calls{});
}

TEST(QueryResult, ReadsTheGPUOnlyOnceEndedAndEveryTimeAfter)
{
    FakeGL fake;
    Ref<Query> query(new Query(QueryType::FeedbackPrimitivesWritten));
    query->create();
    fake.queryResult = 42;
    fake.clear();
    // Before the query has ended the result is 0 without asking GL.
    EXPECT_EQ(query->result(), 0u);
    EXPECT_EQ(fake.calls(), Calls{});

    // Set by hand here; ending transform feedback on the device sets it in normal use.
    query->pending = true;
    EXPECT_EQ(query->result(), 42u);
    fake.queryResult = 17;
    // The value is read again and not cached: 42 first, then 17 once the driver's answer changes,
    // with pending left true.
    EXPECT_EQ(query->result(), 17u);
    EXPECT_TRUE(query->pending);
    EXPECT_EQ(fake.named("glGetQueryObjectuiv").size(), 2u);
    EXPECT_EQ(fake.calls()[0].args[1], GL_QUERY_RESULT);
}

} // namespace
