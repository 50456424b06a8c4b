// RMSH reading without GL: checks a whole RMSH file held in memory and describes its
// vertex layout, vertex and index data and bins. Building GPU buffers from the result is
// RAWMeshLoader's job; this module allocates nothing for the file's counts until the
// bytes behind them are known to be there.
//
// Layout (little-endian; every tag is followed by the 16-bit version 0x0101):
//   "RMSH" ver | "VTXA" ver flags:u32 V:u32 V*stride bytes
//   | "IDX " ver E:u16 (2 or 4) I:u32 I*E bytes | "IBIN" ver B:u32 B*MeshBin
// Vertex flags (bits 0-4 of the lowest byte; the rest is ignored), in vertex order:
//   0x01 position 3 floats, 0x02 normal 3 floats, 0x04 tangent 4 floats,
//   0x08 texture coordinate 2 floats, 0x10 colour 4 bytes.
#pragma once

#include "render/Enums.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One index range of a mesh, usually one surface of the modelled object. Six 32-bit
// fields in file order; reserved is carried but never read.
struct MeshBin {
    int32_t firstIndex = 0;
    int32_t reserved = 0;
    int32_t indexCount = 0;
    int32_t minVertex = 0;
    int32_t maxVertex = 0;
    int32_t primitive = 0; // 0-9: points, lines, line loop, line strip, triangles, strip, fan, quads, quad strip, polygon
};

struct MeshAttributeEntry {
    VertexSemantic semantic;
    int32_t offset;     // bytes from the start of a vertex
    int32_t components; // as written by the producer
};

// The interleaved layout the flags select: entries in vertex order, offsets from 0.
struct MeshLayout {
    int32_t stride = 0;
    int32_t count = 0;
    MeshAttributeEntry entries[5] = {};
};

MeshLayout meshLayout(uint32_t flags);

// A checked RMSH file. The data pointers point into the buffer that was read.
struct RawMesh {
    uint32_t flags = 0; // as stored in the file
    MeshLayout layout;
    uint32_t vertexCount = 0;
    const uint8_t* vertices = nullptr; // vertexCount * layout.stride bytes
    int32_t indexSize = 2;             // bytes per index, 2 or 4
    uint32_t indexCount = 0;
    const uint8_t* indices = nullptr;  // indexCount * indexSize bytes
    std::vector<MeshBin> bins;
};

// Reads and checks a whole RMSH file. Beyond the tags and versions it rejects what would
// make drawing read outside the buffers: counts the file cannot hold, an index size other
// than 2 or 4, an index past the last vertex, a bin outside the index array or with a
// primitive code above 9. On failure `error` says why.
bool readRawMesh(const uint8_t* data, size_t size, RawMesh& mesh, std::string& error);

// The RMSH file for a mesh: its flags, vertexCount * stride vertex bytes, indexCount *
// indexSize index bytes and its bins (the layout field is not consulted). Content tools
// write meshes with it; readRawMesh(writeRawMesh(m)) gives m back.
std::vector<uint8_t> writeRawMesh(const RawMesh& mesh);
