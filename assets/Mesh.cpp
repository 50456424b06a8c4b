/*
 * Turns RMSH bytes into a Mesh. Both load calls read their whole input into a local vector,
 * `meshFrom` has it checked, and `createMesh` uploads it.
 */
#include "assets/Mesh.h"

#include "assets/FileBytes.h"

Ref<Mesh> RAWMeshLoader::createMesh(const RawMesh& raw)
{
    Ref<VertexBuffer> vertices(new VertexBuffer);
    vertices->stride = raw.layout.stride;
    for (int32_t i = 0; i < raw.layout.count; ++i) {
        const MeshAttributeEntry& entry = raw.layout.entries[i];
        vertices->addAttribute(entry.offset, entry.semantic, entry.components);
    }
    vertices->create();
    vertices->bind();
    // Widening before the multiplication keeps the size from wrapping at 32 bits where ptrdiff_t
    // has 64: 100 million vertices of 52 bytes take 5.2 billion bytes.
    vertices->setData(BufferUsage::StaticDraw, ptrdiff_t(raw.vertexCount) * raw.layout.stride, raw.vertices);
    vertices->unbind();

    Ref<IndexBuffer> indices(new IndexBuffer);
    indices->elementSize = raw.indexSize;
    indices->create();
    indices->bind();
    indices->setData(BufferUsage::StaticDraw, ptrdiff_t(raw.indexCount) * raw.indexSize, raw.indices);
    indices->unbind();

    Ref<Mesh> mesh(new Mesh);
    mesh->vertexBuffer = vertices;
    mesh->indexBuffer = indices;
    mesh->bins = raw.bins;
    return mesh;
}

Ref<Object> RAWMeshLoader::meshFrom(const std::vector<uint8_t>& file)
{
    // The data pointers in raw lead into `file`, which the load call frees on return, so the Mesh
    // must not keep them.
    RawMesh raw;
    std::string error;
    if (!readRawMesh(file.data(), file.size(), raw, error))
        return fail(error);
    // Otherwise `failure` would still give an earlier file's reason after a good load.
    clearFailure();
    return createMesh(raw);
}

Ref<Object> RAWMeshLoader::loadFromStream(std::istream& in)
{
    std::vector<uint8_t> file;
    std::string error;
    if (!readStreamBytes(in, file, error))
        return fail(error);
    return meshFrom(file);
}

Ref<Object> RAWMeshLoader::loadFromFile(const std::string& path)
{
    std::vector<uint8_t> file;
    std::string error;
    if (!readFileBytes(path, file, error))
        return fail(error);
    return meshFrom(file);
}
