// Mesh: static geometry on the GPU, one interleaved vertex buffer and one index buffer,
// plus the list of index ranges (bins), one per surface of the modelled object. Models
// draw all bins or one each; scenes pick a bin by surface number (bin = surface - 1).
// RAWMeshLoader reads meshes from RMSH files; drawing is the scene graph's job.
#pragma once

#include "assets/Loader.h"
#include "assets/RawMesh.h"
#include "render/Buffer.h"
#include "scene/Object.h"

#include <vector>

class Mesh : public Object {
public:
    int32_t binCount() const { return int32_t(bins.size()); }

    Ref<VertexBuffer> vertexBuffer;
    Ref<IndexBuffer> indexBuffer;
    std::vector<MeshBin> bins;
};

// "rmsh:RMSH", from a stream or a file. The file is checked whole before any GPU buffer
// is made (see readRawMesh), so a corrupt or truncated file uploads nothing.
class RAWMeshLoader : public MeshLoader {
public:
    RAWMeshLoader() : MeshLoader("rmsh:RMSH") {}

    Ref<Object> loadFromStream(std::istream& in) override;
    Ref<Object> loadFromFile(const std::string& path) override;

    // Buffers (static draw) and bins for a checked mesh; the buffers are left unbound.
    static Ref<Mesh> createMesh(const RawMesh& mesh);

private:
    Ref<Object> meshFrom(const std::vector<uint8_t>& file);
};
