/*
 * Draws meshes bin by bin. SubModel::draw binds nothing and relies on buffers bound beforehand, as
 * Model::apply does, while SimpleModel::draw binds its own. The index buffer must be bound before
 * drawIndexedBin, which asks the device for the index size and type.
 */
#include "scene/Model.h"

#include "render/GL.h"

#include <cstdint>

// The bin's range of the bound index buffer; the offset is in bytes of the bound type.
void drawIndexedBin(const MeshBin& bin, const Device& device)
{
    // With 2-byte indices, firstIndex 6 gives byte offset 12.
    const uintptr_t offset = uintptr_t(uint32_t(bin.firstIndex)) * uintptr_t(device.indexSize());
    gl.DrawRangeElements(GLenum(bin.primitive), GLuint(bin.minVertex), GLuint(bin.maxVertex), bin.indexCount,
                         device.indexType(), reinterpret_cast<const void*>(offset));
}

void Model::apply(StateSet& set)
{
    set.device->bindVertexBuffer(mesh->vertexBuffer);
    set.device->bindIndexBuffer(mesh->indexBuffer);
}

void SubModel::draw(const Ref<Device>& device, float)
{
    drawIndexedBin(bin, *device);
}

void SimpleModel::draw(const Ref<Device>& device, float)
{
    device->bindVertexBuffer(mesh->vertexBuffer);
    if (indexed)
        device->bindIndexBuffer(mesh->indexBuffer);
    for (const MeshBin& bin : mesh->bins) {
        // Without indices, firstIndex and indexCount select a range of vertices.
        if (indexed)
            drawIndexedBin(bin, *device);
        else
            gl.DrawArrays(GLenum(bin.primitive), bin.firstIndex, bin.indexCount);
    }
}
