// Models on the fake GL driver: which buffers they bind and which draw calls they issue.
#include "scene/Model.h"
#include "scene/Scene.h"
#include "tests/render/FakeGL.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Calls = std::vector<GLCall>;

// A bin is a run of indexCount indices from firstIndex. The vertex range includes both ends, as
// glDrawRangeElements expects: 0 to 2 covers three vertices.
MeshBin bin(int32_t firstIndex, int32_t indexCount, int32_t minVertex, int32_t maxVertex, int32_t primitive)
{
    MeshBin b;
    b.firstIndex = firstIndex;
    b.indexCount = indexCount;
    b.minVertex = minVertex;
    b.maxVertex = maxVertex;
    b.primitive = primitive;
    return b;
}

// fake is the first member, so it is built before the scene objects and destroyed after them.
struct ModelTest : ::testing::Test {
    FakeGL fake;
    Ref<StateSet> set{new StateSet};
    Ref<Scene> scene{new Scene};

    void SetUp() override
    {
        set->device = new Device;
        set->reset();
    }

    Ref<Mesh> mesh(int32_t indexSize, std::vector<MeshBin> bins)
    {
        Ref<Mesh> m(new Mesh);
        m->vertexBuffer = new VertexBuffer;
        // Names are assigned by hand instead of coming from the driver, so the bind calls can be
        // compared with the constants 11 and 12 below.
        m->vertexBuffer->name = 11;
        m->indexBuffer = new IndexBuffer;
        m->indexBuffer->name = 12;
        // The element size decides both the GL index type and the byte offset of a draw: 4 gives
        // GL_UNSIGNED_INT, 2 gives GL_UNSIGNED_SHORT.
        m->indexBuffer->elementSize = indexSize;
        m->bins = std::move(bins);
        return m;
    }

    // Renders `drawn` under a program node and returns the buffer and draw calls.
    Calls render(const Ref<Node>& drawn)
    {
        Ref<Node> programNode(new ProgramNode(fakeProgram(5), false));
        programNode->firstChild = drawn;
        drawn->setParent(programNode);
        scene = new Scene; // the previous scene releases its tree
        scene->root = programNode;
        // Drops the calls made during setup, so the result holds only what the render walk issues.
        fake.clear();
        scene->render(Matrix4::identity(), set, 0);
        Calls calls;
        // Keeps buffer binds and anything whose name starts with glDraw; program and uniform calls
        // are left out of the comparison.
        for (const GLCall& call : fake.calls())
            if (call.name == "glBindBuffer" || call.name.rfind("glDraw", 0) == 0)
                calls.push_back(call);
        return calls;
    }
};

const GLCall bindVertices{"glBindBuffer", {GL_ARRAY_BUFFER, 11}};
const GLCall bindIndices{"glBindBuffer", {GL_ELEMENT_ARRAY_BUFFER, 12}};

} // namespace

TEST_F(ModelTest, SubModelsDrawTheirBinsFromTheModelsBuffers)
{
    // The first child uses bins[1], so the strip must come out first: draw order follows the
    // children, not the mesh. Its offset is 12 indices * 4 bytes = 48.
    Ref<Mesh> m = mesh(4, {bin(0, 3, 0, 2, GL_TRIANGLES), bin(12, 6, 2, 9, GL_TRIANGLE_STRIP)});
    Ref<Node> model(new Model(m));
    Ref<Node> first(new SubModel(m->bins[1])), second(new SubModel(m->bins[0]));
    // The sub-models get no parent link, so they cannot reach the model's mesh through one.
    model->firstChild = first;
    first->nextSibling = second;

    EXPECT_EQ(render(model), (Calls{bindVertices, bindIndices,
                                    {"glDrawRangeElements", {GL_TRIANGLE_STRIP, 2, 9, 6, GL_UNSIGNED_INT, 12 * 4}},
                                    {"glDrawRangeElements", {GL_TRIANGLES, 0, 2, 3, GL_UNSIGNED_INT, 0}}}));
    // Nothing is unbound when the model's subtree is done.
    EXPECT_EQ(set->device->vertexBuffer(), m->vertexBuffer);
    EXPECT_EQ(set->device->indexBuffer(), m->indexBuffer);
}

TEST_F(ModelTest, SimpleModelDrawsEveryBinIndexed)
{
    // Two-byte indices turn the first indices 3 and 9 into byte offsets 6 and 18, and each bin
    // keeps its own primitive.
    Ref<Mesh> m = mesh(2, {bin(3, 6, 1, 4, GL_TRIANGLES), bin(9, 3, 5, 7, GL_LINES)});
    EXPECT_EQ(render(new SimpleModel(m, true)),
              (Calls{bindVertices, bindIndices,
                     {"glDrawRangeElements", {GL_TRIANGLES, 1, 4, 6, GL_UNSIGNED_SHORT, 3 * 2}},
                     {"glDrawRangeElements", {GL_LINES, 5, 7, 3, GL_UNSIGNED_SHORT, 9 * 2}}}));
}

TEST_F(ModelTest, UnindexedSimpleModelDrawsVertexRunsAndLeavesTheIndexBufferAlone)
{
    // Without indices, firstIndex and indexCount are read as first vertex and vertex count, and
    // the vertex range plays no part: the second bin has the range 0 to 0 but draws 2 points from
    // vertex 9.
    Ref<Mesh> m = mesh(4, {bin(3, 6, 1, 4, GL_TRIANGLES), bin(9, 2, 0, 0, GL_POINTS)});
    EXPECT_EQ(render(new SimpleModel(m, false)),
              (Calls{bindVertices, {"glDrawArrays", {GL_TRIANGLES, 3, 6}}, {"glDrawArrays", {GL_POINTS, 9, 2}}}));
    // The mesh does have an index buffer, so an empty binding shows that the model passed it over.
    EXPECT_FALSE(set->device->indexBuffer());
}

TEST_F(ModelTest, SimpleModelWithoutBinsOnlyBindsItsVertices)
{
    // Each call builds its own mesh, so the second render meets a different buffer object that is
    // also named 11, and a new bind is expected.
    EXPECT_EQ(render(new SimpleModel(mesh(2, {}), false)), (Calls{bindVertices}));
    EXPECT_EQ(render(new SimpleModel(mesh(2, {}), true)), (Calls{bindVertices, bindIndices}));
}
