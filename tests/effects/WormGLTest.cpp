// Worm meshes and paper-spline meshes on a real headless context: buffer sizes and index
// widths, the alternating meshes, the bin each update leaves, the generic WormModel's
// growth with the beat, and the static ribbon mesh.
#include "GLHelpers.h"
#include "effects/PaperSpline.h"
#include "effects/Worm.h"
#include "render/GLTrace.h"
#include "tests/support/Envelopes.h"
#include "tests/support/GLContext.h"
#include "tests/support/GLReadback.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Runs along +x at z = 5, clear of the origin, so that position and direction of travel are never
// parallel and the rings get a usable frame.
struct Line : WormFunctor {
    Vec3 evaluate(float time, float& thickness) override
    {
        thickness = 1;
        return {time, 0, 5};
    }
};

// Sides and segments must be set before init, which sizes the buffers from them. The check is an
// EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
Ref<Worm> lineWorm(int32_t sides, int32_t segmentsPerUnit, float maxLength)
{
    Ref<Worm> worm(new Worm);
    worm->sides = sides;
    worm->segmentsPerUnit = segmentsPerUnit;
    worm->setFunctor(std::make_unique<Line>());
    EXPECT_TRUE(worm->init(maxLength));
    return worm;
}

struct WormGLTest : GLTest {};

} // namespace

TEST_F(WormGLTest, InitSizesBothMeshesAndPicksTheIndexWidth)
{
    struct Case {
        int32_t sides, segmentsPerUnit;
        float maxLength;
        int32_t elementSize;
    };
    // Index capacity is sides * (6 * segments + 3) + 3. For 4 sides, 2730 segments give 65535 and
    // still use 16-bit indices, while 2731 give 65559 and switch to 32-bit ones.
    const Case cases[] = {{4, 1, 2730, 2}, {4, 1, 2731, 4}, {9, 8, 4, 2}};
    for (const Case& c : cases) {
        Ref<Worm> worm = lineWorm(c.sides, c.segmentsPerUnit, c.maxLength);
        for (const Ref<Mesh>& mesh : worm->meshes) {
            ASSERT_TRUE(mesh);
            EXPECT_EQ(mesh->indexBuffer->elementSize, c.elementSize);
            // The buffer reserves four bytes per index even when the elements are two bytes wide,
            // so its size must not be derived from elementSize.
            EXPECT_EQ(bufferBytes(*mesh->indexBuffer).size(), size_t(worm->indexCapacity()) * 4);
            EXPECT_EQ(bufferBytes(*mesh->vertexBuffer).size(), size_t(worm->vertexCapacity()) * 32);
            EXPECT_EQ(mesh->vertexBuffer->stride, 32);
            ASSERT_EQ(mesh->bins.size(), 1u);
            EXPECT_EQ(mesh->bins[0].primitive, GL_TRIANGLES);
            EXPECT_EQ(mesh->bins[0].indexCount, 0);
        }
        EXPECT_EQ(worm->currentMesh, 0);
    }
}

TEST_F(WormGLTest, UpdateWritesTheOtherMeshAndItsBin)
{
    Ref<Worm> worm = lineWorm(9, 8, 4);
    // Length 0.25 at 8 segments per unit gives two rings. Mesh 0 is current after init, so the
    // first update fills mesh 1 and then makes it current.
    worm->update(0.25f, 3.0f); // two rings
    EXPECT_EQ(worm->currentMesh, 1);
    const MeshBin& bin = worm->meshes[1]->bins[0];
    // Each ring adds 6 * 9 indices: the one gap between two rings takes 54 and the two caps 27
    // each, 108 together. maxVertex holds the vertex count, 2 * 9 + 2 * 10 = 38.
    EXPECT_EQ(bin.indexCount, 108);
    EXPECT_EQ(bin.maxVertex, 38);
    EXPECT_EQ(bin.firstIndex, 0);
    EXPECT_EQ(bin.primitive, GL_TRIANGLES);

    // The GPU holds exactly what the geometry writes.
    WormGeometry reference;
    // The reference must repeat the worm's settings and its maximum length, because the v texture
    // coordinate depends on the segment capacity and the comparison below is byte for byte.
    reference.sides = 9;
    reference.segmentsPerUnit = 8;
    reference.setFunctor(std::make_unique<Line>());
    reference.prepare(4);
    std::vector<WormVertex> vertices(38);
    reference.writeVertices(vertices.data(), 2, 0.25f, 3.0f);
    std::vector<uint8_t> written = bufferBytes(*worm->meshes[1]->vertexBuffer);
    EXPECT_EQ(std::memcmp(written.data(), vertices.data(), 38 * sizeof(WormVertex)), 0);
    std::vector<uint16_t> indices(108);
    reference.writeIndices(indices.data(), 2, 2);
    written = bufferBytes(*worm->meshes[1]->indexBuffer);
    EXPECT_EQ(std::memcmp(written.data(), indices.data(), 108 * 2), 0);

    worm->update(1.0f, 3.0f);
    EXPECT_EQ(worm->currentMesh, 0);
    EXPECT_EQ(worm->meshes[0]->bins[0].indexCount, 6 * 9 * 8);
    EXPECT_EQ(worm->meshes[1]->bins[0].indexCount, 108); // the previous frame's mesh is kept

    // Too short for two rings: the current mesh empties and stays current.
    worm->update(0.1f, 3.0f);
    // 0.1 * 8 is less than one ring. Swapping here would bring back the older mesh with its 108
    // indices, so the current one is emptied in place.
    EXPECT_EQ(worm->currentMesh, 0);
    EXPECT_EQ(worm->meshes[0]->bins[0].indexCount, 0);

    // Longer than the capacity: clamped to it.
    worm->update(100.0f, 3.0f);
    // Length 4 at 8 segments per unit caps the worm at 32 rings, so 1728 indices are written
    // however long the request.
    EXPECT_EQ(worm->meshes[worm->currentMesh]->bins[0].indexCount, 6 * 9 * worm->maxSegments);
}

TEST_F(WormGLTest, WormModelGrowsFromItsStartBeat)
{
    // x runs from beat 10 to beat 14: 32 rings of capacity.
    Ref<WormModel> model(new WormModel(linearEnvelope(10, 0, 14, 8), linearEnvelope(10, 1, 14, 1), linearEnvelope(10, 2, 14, -2), 0.00001f));
    // The beat range comes from the envelopes, and its 4 beats at 8 segments each give the
    // capacity of 32 checked below.
    EXPECT_EQ(model->startBeat, 10.0f);
    EXPECT_EQ(model->endBeat, 14.0f);
    Worm& worm = *model->worm;
    EXPECT_EQ(worm.sides, 9);
    EXPECT_EQ(worm.segmentsPerUnit, 8);
    EXPECT_EQ(worm.vRepeat, 8.0f);
    EXPECT_EQ(worm.profileScale, 0.0001f);
    EXPECT_EQ(worm.maxSegments, 32);
    EXPECT_EQ(worm.meshes[worm.currentMesh]->bins[0].indexCount, 6 * 9 * 32); // complete from the start

    // Looks up currentMesh on each call, since an update may swap meshes and a mesh remembered
    // from earlier would show old counts.
    auto drawnIndices = [&] { return worm.meshes[worm.currentMesh]->bins[0].indexCount; };
    model->postUpdate(9.0f);
    EXPECT_EQ(model->enabled, 0);
    model->postUpdate(10.0f);
    EXPECT_EQ(model->enabled, 1);
    EXPECT_EQ(drawnIndices(), 0); // length 0
    // Two beats after the start give 2 * 8 = 16 rings. At beat 20, past the end, the length is
    // clamped and the worm stays complete.
    model->postUpdate(12.0f);
    EXPECT_EQ(drawnIndices(), 6 * 9 * 16);
    model->postUpdate(20.0f);
    EXPECT_EQ(drawnIndices(), 6 * 9 * 32);

    Ref<Device> device(new Device);
    device->useProgram(pointProgram());
    {
        GLTrace trace;
        model->draw(device, 20.0f);
        std::vector<GLCall> draws = trace.named("glDrawRangeElements");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].args[0], GL_TRIANGLES);
        // Arguments 3 and 4 of glDrawRangeElements are the index count and the index type.
        EXPECT_EQ(draws[0].args[3], 6 * 9 * 32);
        EXPECT_EQ(draws[0].args[4], GL_UNSIGNED_SHORT);
    }
    EXPECT_EQ(device->indexBuffer(), worm.meshes[worm.currentMesh]->indexBuffer);
    device->reset();
}

TEST_F(WormGLTest, PaperSplineMesh)
{
    struct Straight : PaperSplineFunctor {
        Vec3 evaluate(float t, float& halfWidth) override
        {
            halfWidth = 0.5f;
            return {t, 0, 0};
        }
    } straight;
    {
        GLTrace trace;
        // A ribbon too short to build yields a null mesh, and the empty trace shows it is refused
        // before any buffer is created.
        EXPECT_FALSE(PaperSpline::buildMesh(1.15f, straight, 1.0f, 10));
        EXPECT_TRUE(trace.named("glGenBuffers").empty());
    }

    Ref<Mesh> mesh = PaperSpline::buildMesh(3.0f, straight, 1.0f, 8);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->bins.size(), 1u);
    const MeshBin& bin = mesh->bins[0];
    EXPECT_EQ(bin.firstIndex, 0);
    EXPECT_EQ(bin.reserved, 16);
    // Reserved and used counts are equal, as this mesh is filled once and does not grow.
    EXPECT_EQ(bin.indexCount, 16);
    EXPECT_EQ(bin.minVertex, 0);
    EXPECT_EQ(bin.maxVertex, 16);
    EXPECT_EQ(bin.primitive, GL_TRIANGLE_STRIP);
    EXPECT_EQ(mesh->indexBuffer->elementSize, 2);
    EXPECT_EQ(mesh->vertexBuffer->stride, 32);

    std::vector<uint8_t> indexBytes = bufferBytes(*mesh->indexBuffer);
    std::vector<uint16_t> indices(indexBytes.size() / 2);
    std::memcpy(indices.data(), indexBytes.data(), indexBytes.size());
    // The strip takes the vertices in stored order, so the indices simply count from 0 to 15 and
    // form 14 triangles.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(indices[i], i);
    std::vector<RibbonVertex> ribbon = PaperSpline::buildRibbon(3.0f, straight, 1.0f, 8);
    std::vector<uint8_t> vertexBytes = bufferBytes(*mesh->vertexBuffer);
    // The size is a fatal check because the comparison below reads that many bytes from both
    // sides.
    ASSERT_EQ(vertexBytes.size(), 16 * sizeof(RibbonVertex));
    EXPECT_EQ(std::memcmp(vertexBytes.data(), ribbon.data(), vertexBytes.size()), 0);
}
