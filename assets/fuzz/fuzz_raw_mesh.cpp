// Fuzz target: RMSH reading. Whatever the bytes, the reader either rejects them with a
// reason or hands back ranges that lie inside the input and indices and bins that stay
// inside the buffers a loader would build.
#include "assets/RawMesh.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RawMesh mesh;
    std::string error;
    if (!readRawMesh(data, size, mesh, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    // Read every byte a loader would upload; the sanitizer catches anything outside the input.
    unsigned sum = 0;
    const size_t vertexBytes = size_t(mesh.vertexCount) * size_t(mesh.layout.stride);
    for (size_t i = 0; i < vertexBytes; ++i)
        sum += mesh.vertices[i];
    for (uint32_t i = 0; i < mesh.indexCount; ++i) {
        uint32_t index = 0;
        for (int32_t b = 0; b < mesh.indexSize; ++b)
            index |= uint32_t(mesh.indices[size_t(i) * size_t(mesh.indexSize) + size_t(b)]) << (8 * b);
        if (index >= mesh.vertexCount)
            std::abort();
        sum += index;
    }
    for (const MeshBin& bin : mesh.bins) {
        if (bin.firstIndex < 0 || bin.indexCount < 0 || uint64_t(bin.firstIndex) + uint64_t(bin.indexCount) > mesh.indexCount ||
            bin.primitive < 0 || bin.primitive > 9)
            std::abort();
    }
    // Written back, the mesh reads the same.
    const std::vector<uint8_t> again = writeRawMesh(mesh);
    RawMesh reread;
    if (!readRawMesh(again.data(), again.size(), reread, error) || reread.bins.size() != mesh.bins.size())
        std::abort();
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
