// RMSH reading: vertex layouts from the flags, the chunk checks, and rejection of every
// count or index that would read outside the file or the buffers built from it.
#include "assets/RawMesh.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a small mesh, has writeRawMesh turn it into bytes, damages either the mesh before or the
// bytes after, and checks what readRawMesh makes of the result; meshLayout is checked alone
// against a table. The fixture owns the vertex and index bytes and its mesh points into them, so
// neither vector may reallocate between taking the pointer and writing the mesh. Tests that patch
// bytes find their targets through indexChunk and binChunk, which follow the current buffer sizes.
// Failing reads go through rejection, whose returned text shows whether the intended check fired.
struct ExpectedEntry {
    VertexSemantic semantic;
    int32_t offset;
    int32_t components;
};

struct LayoutCase {
    uint32_t flags;
    int32_t stride;
    std::vector<ExpectedEntry> entries;
};

TEST(MeshLayout, FlagsSelectAttributesInVertexOrder)
{
    using A = VertexSemantic;
    // Offsets are running sums of the attribute sizes in bytes: 0x1F gives 12 + 12 + 16 + 8 + 4 =
    // 52. Color has four components but takes only 4 bytes, so a stride worked out as components
    // times 4 would be wrong.
    const LayoutCase cases[] = {
        {0x09, 20, {{A::Position, 0, 3}, {A::TexCoord, 12, 2}}},
        {0x02, 12, {{A::Normal, 0, 3}}},
        {0x0F, 48, {{A::Position, 0, 3}, {A::Normal, 12, 3}, {A::Tangent, 24, 4}, {A::TexCoord, 40, 2}}},
        {0x1F, 52, {{A::Position, 0, 3}, {A::Normal, 12, 3}, {A::Tangent, 24, 4}, {A::TexCoord, 40, 2}, {A::Color, 48, 4}}},
        {0x11, 16, {{A::Position, 0, 3}, {A::Color, 12, 4}}},
        {0x00, 0, {}},
        // Bits 5-7 of the flags byte and the upper three bytes carry nothing.
        {0xFFFFFFE9, 20, {{A::Position, 0, 3}, {A::TexCoord, 12, 2}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.flags);
        const MeshLayout layout = meshLayout(c.flags);
        EXPECT_EQ(layout.stride, c.stride);
        // Fatal, because the loop below reads layout.entries up to the expected count.
        ASSERT_EQ(layout.count, int32_t(c.entries.size()));
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(layout.entries[i].semantic, c.entries[i].semantic);
            EXPECT_EQ(layout.entries[i].offset, c.entries[i].offset);
            EXPECT_EQ(layout.entries[i].components, c.entries[i].components);
        }
    }
}

// A small mesh: four vertices of position + texture coordinate, two triangles, two bins.
class RawMeshFile : public ::testing::Test {
public:
    std::vector<uint8_t> vertexBytes = std::vector<uint8_t>(4 * 20);
    std::vector<uint8_t> indexBytes;
    RawMesh mesh;

    void SetUp() override
    {
        // Since 7 is odd, the 80 bytes all differ even after wrapping at 256, so data read from a
        // shifted offset cannot compare equal.
        for (size_t i = 0; i < vertexBytes.size(); ++i)
            vertexBytes[i] = uint8_t(i * 7);
        setIndices(2, {0, 1, 2, 2, 1, 3});
        mesh.flags = 0x09;
        mesh.vertexCount = 4;
        mesh.vertices = vertexBytes.data();
        // The last three numbers of a bin are its lowest vertex, highest vertex and primitive: the
        // second bin covers indices 2, 1, 3, hence 1 and 3.
        mesh.bins = {{0, 0, 3, 0, 2, 4}, {3, 0, 3, 1, 3, 4}};
    }

    // Stores the low bytes of each value, least significant first, for whatever size is given, so
    // that invalid sizes can be written too. The pointer is taken after the filling because
    // growing the vector may move its storage.
    void setIndices(int32_t size, const std::vector<uint32_t>& values)
    {
        indexBytes.clear();
        for (uint32_t value : values) {
            for (int32_t b = 0; b < size; ++b)
                indexBytes.push_back(uint8_t(value >> (8 * b)));
        }
        mesh.indexSize = size;
        mesh.indexCount = uint32_t(values.size());
        mesh.indices = indexBytes.data();
    }

    // Offsets of the four chunk tags in the written file.
    size_t indexChunk() const { return 20 + vertexBytes.size(); }
    // Twelve bytes precede the index data, so with six 2-byte indices the bins start at 100 + 12 +
    // 12 = 124.
    size_t binChunk() const { return indexChunk() + 12 + indexBytes.size(); }

    static void put32(std::vector<uint8_t>& file, size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            file[offset + i] = uint8_t(value >> (8 * i));
    }

    std::string rejection(const std::vector<uint8_t>& file)
    {
        RawMesh read;
        std::string error;
        EXPECT_FALSE(readRawMesh(file.data(), file.size(), read, error));
        EXPECT_FALSE(error.empty());
        return error;
    }
};

TEST_F(RawMeshFile, ReadsBackWhatWasWrittenForBothIndexSizes)
{
    for (int32_t indexSize : {2, 4}) {
        SCOPED_TRACE(indexSize);
        setIndices(indexSize, {0, 1, 2, 2, 1, 3});
        const std::vector<uint8_t> file = writeRawMesh(mesh);
        RawMesh read;
        std::string error;
        ASSERT_TRUE(readRawMesh(file.data(), file.size(), read, error)) << error;
        EXPECT_EQ(read.flags, 0x09u);
        EXPECT_EQ(read.layout.stride, 20);
        EXPECT_EQ(read.vertexCount, 4u);
        EXPECT_EQ(std::memcmp(read.vertices, vertexBytes.data(), vertexBytes.size()), 0);
        EXPECT_EQ(read.indexSize, indexSize);
        EXPECT_EQ(read.indexCount, 6u);
        EXPECT_EQ(std::memcmp(read.indices, indexBytes.data(), indexBytes.size()), 0);
        ASSERT_EQ(read.bins.size(), 2u);
        EXPECT_EQ(read.bins[1].firstIndex, 3);
        EXPECT_EQ(read.bins[1].indexCount, 3);
        EXPECT_EQ(read.bins[1].minVertex, 1);
        EXPECT_EQ(read.bins[1].maxVertex, 3);
        EXPECT_EQ(read.bins[1].primitive, 4);
    }
}

TEST_F(RawMeshFile, ZeroBinsLoad)
{
    mesh.bins.clear();
    const std::vector<uint8_t> file = writeRawMesh(mesh);
    RawMesh read;
    std::string error;
    ASSERT_TRUE(readRawMesh(file.data(), file.size(), read, error)) << error;
    EXPECT_TRUE(read.bins.empty());
}

TEST_F(RawMeshFile, RejectsOtherVersionsAndTagsInEveryChunk)
{
    const std::vector<uint8_t> valid = writeRawMesh(mesh);
    for (size_t tag : {size_t(0), size_t(6), indexChunk(), binChunk()}) {
        SCOPED_TRACE(tag);
        std::vector<uint8_t> file = valid;
        // The version's low byte follows the four tag bytes; its high byte keeps the value 0x01.
        file[tag + 4] = 0x00; // version 0x0100
        EXPECT_NE(rejection(file).find("version 0x0100"), std::string::npos);
        file = valid;
        file[tag] ^= 0x20;
        EXPECT_NE(rejection(file).find("expected"), std::string::npos);
    }
}

TEST_F(RawMeshFile, RejectsEveryTruncation)
{
    const std::vector<uint8_t> valid = writeRawMesh(mesh);
    // Runs from 0 to 181 of the file's 182 bytes, so cuts fall inside headers and counts as well
    // as data.
    for (size_t length = 0; length < valid.size(); ++length) {
        SCOPED_TRACE(length);
        // An exact-size copy, so a read past the end is caught by the sanitizer build.
        const std::vector<uint8_t> cut(valid.begin(), valid.begin() + std::ptrdiff_t(length));
        EXPECT_NE(rejection(cut).find("truncated"), std::string::npos);
    }
}

TEST_F(RawMeshFile, RejectsCountsTheFileCannotHold)
{
    const std::vector<uint8_t> valid = writeRawMesh(mesh);
    // One entry more than the rest of the file could hold, and the largest counts.
    const auto justTooMany = [&valid](size_t countOffset, size_t entryBytes) {
        return uint32_t((valid.size() - countOffset - 4) / entryBytes + 1);
    };
    const struct {
        size_t offset;
        uint32_t count;
        const char* what;
    } cases[] = {
        {16, 0xFFFFFFFF, "vertex data"},
        {16, justTooMany(16, 20), "vertex data"},
        {indexChunk() + 8, 0xFFFFFFFF, "index data"},
        {indexChunk() + 8, justTooMany(indexChunk() + 8, 2), "index data"},
        {binChunk() + 6, 0xFFFFFFFF, "bin list"},
        {binChunk() + 6, justTooMany(binChunk() + 6, 24), "bin list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = valid;
        put32(file, c.offset, c.count);
        const std::string error = rejection(file);
        EXPECT_NE(error.find("truncated"), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

TEST_F(RawMeshFile, RejectsWhatWouldDrawOutsideTheBuffers)
{
    struct Case {
        const char* name;
        void (*change)(RawMeshFile&);
        const char* reason;
    };
    // Two bins would pass a check of the range's end alone: start -1 with count 3 ends at 2, and
    // start 0 with count -3 ends at -3, both below the limit of 6. The index 0x10000 has zero low
    // bits, so a reader keeping only 16 of them would take it for 0.
    const Case cases[] = {
        {"index size 1", [](RawMeshFile& f) { f.setIndices(1, {0, 1, 2}); }, "index size 1"},
        {"index size 3", [](RawMeshFile& f) { f.setIndices(3, {0, 1, 2}); }, "index size 3"},
        {"index past the vertices", [](RawMeshFile& f) { f.setIndices(2, {0, 1, 4, 2, 1, 3}); }, "index 2 is 4"},
        {"wide index past the vertices", [](RawMeshFile& f) { f.setIndices(4, {0, 1, 2, 2, 1, 0x10000}); }, "index 5"},
        {"bin past the indices", [](RawMeshFile& f) { f.mesh.bins[1].indexCount = 4; }, "bin 1"},
        {"bin with negative start", [](RawMeshFile& f) { f.mesh.bins[0].firstIndex = -1; }, "bin 0"},
        {"bin with negative count", [](RawMeshFile& f) { f.mesh.bins[0].indexCount = -3; }, "bin 0"},
        {"bin with overflowing range", [](RawMeshFile& f) { f.mesh.bins[0].indexCount = 0x7FFFFFFF; }, "bin 0"},
        {"unknown primitive", [](RawMeshFile& f) { f.mesh.bins[1].primitive = 10; }, "primitive 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the valid mesh, as each change alters the fixture that all cases share.
        SetUp();
        c.change(*this);
        const std::string error = rejection(writeRawMesh(mesh));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
