/*
 * Builds a swept tube in GPU buffers and drives its growth with the beat. Worm allocates two
 * meshes for the longest tube in init; each update that has enough rings switches to the other
 * mesh and lets the inherited geometry code write straight into its mapped buffers, and draw uses
 * the mesh currentMesh selects. WormModel owns one Worm and feeds it the length and head time its
 * growth rule returns.
 */
#include "effects/Worm.h"

#include "render/GL.h"
#include "scene/Model.h"

#include <algorithm>
#include <utility>

namespace {

WormSettings genericSettings(float thickness)
{
    WormSettings settings;
    settings.thickness = thickness;
    return settings;
}

} // namespace

bool Worm::init(float newMaxLength)
{
    // The capacities below depend on maxSegments, which prepare sets, so it has to run first.
    // Changing sides or segmentsPerUnit afterwards does not resize these buffers.
    prepare(newMaxLength);
    currentMesh = 0;
    const int32_t indexCount = indexCapacity();
    const int32_t vertexCount = vertexCapacity();
    for (Ref<Mesh>& slot : meshes) {
        Ref<IndexBuffer> indices(new IndexBuffer);
        indices->elementSize = indexElementSize();
        indices->create();
        indices->bind();
        // Room for 4-byte indices whatever the element size.
        indices->setData(BufferUsage::StaticDraw, static_cast<ptrdiff_t>(indexCount) * 4, nullptr);
        indices->unbind();

        Ref<VertexBuffer> vertices(new VertexBuffer);
        vertices->stride = sizeof(WormVertex);
        vertices->addAttribute(0, VertexSemantic::Position, 3);
        vertices->addAttribute(12, VertexSemantic::Normal, 3);
        vertices->addAttribute(24, VertexSemantic::TexCoord, 2);
        vertices->create();
        vertices->bind();
        vertices->setData(BufferUsage::StaticDraw, static_cast<ptrdiff_t>(vertexCount) * sizeof(WormVertex), nullptr);
        vertices->unbind();

        Ref<Mesh> mesh(new Mesh);
        mesh->vertexBuffer = vertices;
        mesh->indexBuffer = indices;
        MeshBin bin;
        bin.primitive = GL_TRIANGLES;
        mesh->bins.push_back(bin);
        slot = mesh;
    }
    return true;
}

void Worm::update(float length, float time)
{
    // ringCount also clamps length in place, and writeVertices spaces the rings by the clamped
    // value. With 8 segments per unit and maxLength 4, length 2.5 gives 20 rings 0.125 apart,
    // while length 10 becomes 4 with 32 rings.
    const int32_t n = ringCount(length);
    if (n < 2 || !functor || !meshes[0]) {
        if (meshes[currentMesh]) {
            MeshBin empty;
            empty.primitive = GL_TRIANGLES;
            meshes[currentMesh]->bins[0] = empty;
        }
        return;
    }
    // Toggles between 0 and 1: (0 - 1) & 1 is 1.
    currentMesh = (currentMesh - 1) & 1;
    Mesh& mesh = *meshes[currentMesh];

    mesh.vertexBuffer->bind();
    int32_t vertexCount = writeVertices(static_cast<WormVertex*>(mesh.vertexBuffer->map()), n, length, time);
    mesh.vertexBuffer->unmap();
    mesh.vertexBuffer->unbind();

    // Drawing binds its index buffer again through the device, so leaving the element
    // target empty here loses nothing.
    mesh.indexBuffer->bind();
    int32_t indexCount = writeIndices(mesh.indexBuffer->map(), mesh.indexBuffer->elementSize, n);
    mesh.indexBuffer->unmap();
    mesh.indexBuffer->unbind();

    MeshBin& bin = mesh.bins[0];
    bin.primitive = GL_TRIANGLES;
    bin.firstIndex = 0;
    bin.indexCount = indexCount;
    bin.minVertex = 0;
    bin.maxVertex = vertexCount;
}

void Worm::draw(const Ref<Device>& device) const
{
    const Ref<Mesh>& mesh = meshes[currentMesh];
    if (!mesh || mesh->bins[0].indexCount == 0)
        return;
    device->bindVertexBuffer(mesh->vertexBuffer);
    device->bindIndexBuffer(mesh->indexBuffer);
    drawIndexedBin(mesh->bins[0], *device);
}

Ref<Worm> makeWorm(std::unique_ptr<WormFunctor> functor, const WormSettings& settings, float maxLength)
{
    Ref<Worm> worm(new Worm);
    // The comparison sends NaN to 0.0001 too. Scale and sides must be set before init, which
    // builds the profile from them.
    worm->profileScale = settings.thickness > 0.0001f ? settings.thickness : 0.0001f;
    worm->setFunctor(std::move(functor));
    worm->sides = settings.sides;
    worm->segmentsPerUnit = settings.segmentsPerUnit;
    worm->uRepeat = settings.uRepeat;
    worm->vRepeat = settings.vRepeat;
    worm->init(maxLength);
    return worm;
}

// The length is not capped at end - start. For a path from 4 to 8, beat 6 gives length 2 and head
// 6; beat 10 gives length 6 and head 8, and a worm sized for 4 clamps that length to 4.
WormGrowth wormGrowth(float beat, float start, float end)
{
    WormGrowth growth;
    if (beat < start)
        return growth;
    growth.enabled = true;
    growth.length = beat - start;
    growth.head = std::min(beat, end);
    return growth;
}

Vec3 WormModel::EnvelopeFunctor::point(float time) const
{
    return {valueAt(x, time), valueAt(y, time), valueAt(z, time)};
}

Vec3 WormModel::EnvelopeFunctor::evaluate(float time, float& thickness)
{
    thickness = 1.0f;
    return point(time);
}

// Only x sets the beat span; keys of y and z outside it do not extend the tube.
WormModel::WormModel(const Ref<Envelope>& x, const Ref<Envelope>& y, const Ref<Envelope>& z, float thickness)
    : WormModel(x, std::make_unique<EnvelopeFunctor>(x, y, z), genericSettings(thickness))
{
}

WormModel::WormModel(const Ref<Envelope>& span, std::unique_ptr<WormFunctor> functor, const WormSettings& settings,
                     WormGrowthRule growthRule)
    : growthRule(growthRule)
{
    if (span && span->keyCount() > 0) {
        startBeat = span->firstKey()->time;
        endBeat = span->lastKey()->time;
    }
    // Without keys the span is 0, so the worm gets no rings and draws nothing.
    worm = makeWorm(std::move(functor), settings, endBeat - startBeat);
    worm->update(endBeat - startBeat, endBeat);
}

void WormModel::postUpdate(float beat)
{
    const WormGrowth growth = growthRule(beat, startBeat, endBeat);
    enabled = growth.enabled ? 1 : 0;
    if (growth.enabled)
        worm->update(growth.length, growth.head);
}

void WormModel::draw(const Ref<Device>& device, float)
{
    worm->draw(device);
}
