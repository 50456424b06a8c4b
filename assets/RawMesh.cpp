/*
 * Converts between RMSH bytes and a RawMesh, in both directions. `readRawMesh` walks the chunks in
 * file order with one bounds-checked reader, and each step relies on values checked earlier: the
 * flags give the stride, the vertex count limits the indices, and the index count limits the bins.
 * The first failed check sets the error and ends the read. `writeRawMesh` puts out the same fields
 * in the same order, and both take the stride from `meshLayout`, so a change to the format must be
 * made on both sides.
 */
#include "assets/RawMesh.h"

#include "assets/ByteReader.h"
#include "assets/Message.h"

#include <cinttypes>

namespace {

constexpr uint16_t rmshVersion = 0x0101;
constexpr int32_t lastPrimitive = 9;

// One optional vertex attribute: the flag that selects it, its size in bytes, and its component
// count.
struct AttributeBit {
    uint32_t bit;
    VertexSemantic semantic;
    int32_t size;
    int32_t components;
};

// The table order is the order of attributes within a vertex, so reordering rows changes the
// offsets of existing files.
const AttributeBit attributeBits[] = {
    {0x01, VertexSemantic::Position, 12, 3},
    {0x02, VertexSemantic::Normal, 12, 3},
    {0x04, VertexSemantic::Tangent, 16, 4},
    {0x08, VertexSemantic::TexCoord, 8, 2},
    {0x10, VertexSemantic::Color, 4, 4},
};

// Reads a chunk's tag and version; names the chunk in the error.
bool chunkHeader(ByteReader& in, const char (&tag)[5], std::string& error)
{
    bool matches = false;
    uint16_t version = 0;
    // The version is read only after the right tag, so a wrong tag near the end of the data is
    // reported as a wrong tag and not as a truncation.
    if (!in.tag(tag, matches) || (matches && !in.u16(version))) {
        error = message("truncated at the \"%s\" chunk", tag);
        return false;
    }
    if (!matches) {
        // The tag has been consumed by now; stepping back 4 gives the byte where it began.
        error = message("expected the \"%s\" chunk at byte %zu", tag, in.position() - 4);
        return false;
    }
    if (version != rmshVersion) {
        error = message("\"%s\" chunk has version 0x%04x, only 0x0101 is supported", tag, version);
        return false;
    }
    return true;
}

// Takes count * elementSize bytes, or explains how many were missing.
const uint8_t* takeArray(ByteReader& in, uint64_t count, uint64_t elementSize, const char* what, std::string& error)
{
    const uint64_t bytes = count * elementSize; // both below 2^32: no overflow
    // Compared as 64-bit values before the cast to size_t, so a large count cannot be shortened
    // into one that fits. A claim of 1,000,000 entries of 32 bytes needs 32,000,000 bytes and is
    // refused in a 100-byte file.
    const uint8_t* data = bytes <= in.remaining() ? in.take(size_t(bytes)) : nullptr;
    if (!data)
        error = message("truncated %s: %" PRIu64 " entries need %" PRIu64 " bytes, %zu left", what, count, bytes,
                       in.remaining());
    return data;
}

template <class Index>
bool indicesInRange(const uint8_t* data, uint32_t count, uint32_t vertexCount, std::string& error)
{
    for (uint32_t i = 0; i < count; ++i) {
        Index index = 0;
        // Put together byte by byte, lowest first, so neither the data's alignment nor the
        // machine's byte order matters: 0x34 0x12 gives 0x1234.
        for (size_t b = 0; b < sizeof(Index); ++b)
            index = Index(index | Index(data[size_t(i) * sizeof(Index) + b]) << (8 * b));
        if (index >= vertexCount) {
            error = message("index %u is %u, past the last of %u vertices", i, unsigned(index), vertexCount);
            return false;
        }
    }
    return true;
}

bool binInRange(const MeshBin& bin, size_t number, uint32_t indexCount, std::string& error)
{
    // The sum is taken in 64 bits because 2147483647 + 1 would overflow an int32_t. An empty bin
    // may start right at the end of the indices.
    const bool rangeOk = bin.firstIndex >= 0 && bin.indexCount >= 0 &&
                         int64_t(bin.firstIndex) + int64_t(bin.indexCount) <= int64_t(indexCount);
    if (!rangeOk) {
        error = message("bin %zu covers indices %d + %d, outside the %u indices", number, bin.firstIndex, bin.indexCount,
                       indexCount);
        return false;
    }
    if (bin.primitive < 0 || bin.primitive > lastPrimitive) {
        error = message("bin %zu has unknown primitive %d", number, bin.primitive);
        return false;
    }
    return true;
}

} // namespace

MeshLayout meshLayout(uint32_t flags)
{
    MeshLayout layout;
    for (const AttributeBit& entry : attributeBits) {
        if (!(flags & entry.bit))
            continue;
        // The offset is the stride so far, taken before this attribute is added. Flags 0x09 give
        // position at 0 and texture coordinate at 12, with a stride of 20. The table's five rows
        // match the size of `entries`.
        layout.entries[layout.count++] = {entry.semantic, layout.stride, entry.components};
        layout.stride += entry.size;
    }
    return layout;
}

// The vertex and index pointers it sets lead into `data`, which must outlive their use. After a
// false return the mesh may be partly filled and is not to be used. Bytes after the last bin are
// not looked at.
bool readRawMesh(const uint8_t* data, size_t size, RawMesh& mesh, std::string& error)
{
    ByteReader in(data, size);
    mesh = RawMesh();

    uint32_t flags = 0;
    if (!chunkHeader(in, "RMSH", error) || !chunkHeader(in, "VTXA", error))
        return false;
    if (!in.u32(flags) || !in.u32(mesh.vertexCount)) {
        error = "truncated vertex header";
        return false;
    }
    // Stored as read, with the ignored bits, so that writing the mesh gives the same flags back.
    mesh.flags = flags;
    mesh.layout = meshLayout(flags);
    mesh.vertices = takeArray(in, mesh.vertexCount, uint64_t(mesh.layout.stride), "vertex data", error);
    if (!mesh.vertices)
        return false;

    uint16_t indexSize = 0;
    if (!chunkHeader(in, "IDX ", error))
        return false;
    if (!in.u16(indexSize) || !in.u32(mesh.indexCount)) {
        error = "truncated index header";
        return false;
    }
    // Must come before the index check, which treats every size other than 2 as 4.
    if (indexSize != 2 && indexSize != 4) {
        error = message("index size %u is not supported (2 or 4)", indexSize);
        return false;
    }
    mesh.indexSize = indexSize;
    mesh.indices = takeArray(in, mesh.indexCount, indexSize, "index data", error);
    if (!mesh.indices)
        return false;
    const bool indicesOk = indexSize == 2 ? indicesInRange<uint16_t>(mesh.indices, mesh.indexCount, mesh.vertexCount, error)
                                          : indicesInRange<uint32_t>(mesh.indices, mesh.indexCount, mesh.vertexCount, error);
    if (!indicesOk)
        return false;

    uint32_t binCount = 0;
    if (!chunkHeader(in, "IBIN", error))
        return false;
    if (!in.u32(binCount)) {
        error = "truncated bin header";
        return false;
    }
    // A bin is six 4-byte fields, 24 bytes. Taking the list first means `resize` below is reached
    // only when the file really holds that many bins.
    const uint8_t* bins = takeArray(in, binCount, 6 * 4, "bin list", error);
    if (!bins)
        return false;
    // This reader covers exactly binCount * 24 bytes and the loop takes 24 for each bin, so the
    // results of the reads need no check.
    ByteReader binData(bins, size_t(binCount) * 6 * 4);
    mesh.bins.resize(binCount);
    for (size_t i = 0; i < mesh.bins.size(); ++i) {
        MeshBin& bin = mesh.bins[i];
        binData.i32(bin.firstIndex);
        binData.i32(bin.reserved);
        binData.i32(bin.indexCount);
        binData.i32(bin.minVertex);
        binData.i32(bin.maxVertex);
        binData.i32(bin.primitive);
        if (!binInRange(bin, i, mesh.indexCount, error))
            return false;
    }
    return true;
}

namespace {

// Collects the output in `bytes`, numbers lowest byte first: the 32-bit value 0x12345678 becomes
// 78 56 34 12.
class ByteWriter {
public:
    std::vector<uint8_t> bytes;

    void u16(uint16_t value) { little(value, 2); }
    void u32(uint32_t value) { little(value, 4); }
    void raw(const void* data, size_t size)
    {
        const uint8_t* start = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), start, start + size);
    }
    void chunk(const char (&tag)[5])
    {
        // Four bytes only: the array's fifth is the string's closing zero, which is not part of
        // the format.
        raw(tag, 4);
        u16(rmshVersion);
    }

private:
    void little(uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }
};

} // namespace

// Checks nothing itself: the pointers must hold as many bytes as the counts, flags and index size
// imply, and a mesh that breaks the format's rules is refused only when it is read back.
std::vector<uint8_t> writeRawMesh(const RawMesh& mesh)
{
    ByteWriter out;
    out.chunk("RMSH");
    out.chunk("VTXA");
    out.u32(mesh.flags);
    out.u32(mesh.vertexCount);
    out.raw(mesh.vertices, size_t(mesh.vertexCount) * size_t(meshLayout(mesh.flags).stride));
    out.chunk("IDX ");
    out.u16(uint16_t(mesh.indexSize));
    out.u32(mesh.indexCount);
    out.raw(mesh.indices, size_t(mesh.indexCount) * size_t(mesh.indexSize));
    out.chunk("IBIN");
    out.u32(uint32_t(mesh.bins.size()));
    for (const MeshBin& bin : mesh.bins) {
        // The same field order as the reads in `readRawMesh`. The cast keeps the bits of negative
        // values, so -1 is written as four 0xff bytes.
        for (int32_t field : {bin.firstIndex, bin.reserved, bin.indexCount, bin.minVertex, bin.maxVertex, bin.primitive})
            out.u32(uint32_t(field));
    }
    return out.bytes;
}
