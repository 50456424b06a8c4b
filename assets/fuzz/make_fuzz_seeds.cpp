// Writes the fuzz targets' starting points into a folder: a few small valid RMSH and DDS
// files, include sources with nesting, a cycle and an unclosed directive, and a libFuzzer
// dictionary for the include syntax. Usage: make_fuzz_seeds FOLDER
#include "assets/DDSImage.h"
#include "assets/RawMesh.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Creates the parent folder before opening the file, because an ofstream does not create missing
// directories.
void write(const fs::path& path, const void* bytes, size_t size)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), std::streamsize(size));
}

void write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    write(path, bytes.data(), bytes.size());
}

void writeMesh(const fs::path& path, uint32_t flags, uint32_t vertexCount, int32_t indexSize,
               const std::vector<uint32_t>& indices, const std::vector<MeshBin>& bins)
{
    // Each vertex byte holds the same filler, and the buffer is exactly vertexCount times the
    // stride that meshLayout derives from the flags.
    std::vector<uint8_t> vertices(size_t(vertexCount) * size_t(meshLayout(flags).stride), 0x3f);
    std::vector<uint8_t> indexBytes;
    for (uint32_t index : indices) {
        // Stores the low byte first: with indexSize 2, index 3 becomes 03 00, and with 4 it
        // becomes 03 00 00 00.
        for (int32_t b = 0; b < indexSize; ++b)
            indexBytes.push_back(uint8_t(index >> (8 * b)));
    }
    RawMesh mesh;
    mesh.flags = flags;
    mesh.vertexCount = vertexCount;
    // The mesh only points at the local vectors, so they must stay alive and unresized until
    // writeRawMesh has returned.
    mesh.vertices = vertices.data();
    mesh.indexSize = indexSize;
    mesh.indexCount = uint32_t(indices.size());
    mesh.indices = indexBytes.data();
    mesh.bins = bins;
    write(path, writeRawMesh(mesh));
}

void writeTexture(const fs::path& path, TextureFormat format, uint32_t width, uint32_t height, uint32_t levels,
                  uint32_t faceMask)
{
    // A mask of 0 means a plain 2D texture, which still has one picture. Otherwise each set bit is
    // a face: 0x3F gives 6 and 0x03 gives 2, and the data holds one full mip chain per face.
    const uint64_t faces = faceMask ? uint64_t(__builtin_popcount(faceMask)) : 1;
    std::vector<uint8_t> data(size_t(compressedChainSize(width, height, levels, format) * faces), 0x55);
    DDSImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    image.levels = levels;
    image.faceMask = faceMask;
    image.data = data.data();
    image.dataSize = data.size();
    write(path, writeDDS(image));
}

void writeText(const fs::path& path, const std::string& text)
{
    write(path, text.data(), text.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];

    writeMesh(root / "rmsh/full-vertex", 0x1F, 3, 2, {0, 1, 2}, {{0, 0, 3, 0, 2, 4}});
    writeMesh(root / "rmsh/wide-index", 0x09, 4, 4, {0, 1, 2, 2, 1, 3}, {{0, 0, 3, 0, 2, 4}, {3, 0, 3, 1, 3, 5}});
    writeMesh(root / "rmsh/no-bins", 0x02, 1, 2, {0}, {});

    writeTexture(root / "dds/dxt1-chain", TextureFormat::DXT1, 8, 8, 4, 0);
    // Seven levels is the full chain for the longer side: 64, 32, 16, 8, 4, 2, 1. The 16 side
    // reaches 1 earlier and stays there.
    writeTexture(root / "dds/dxt5-64x16", TextureFormat::DXT5, 64, 16, 7, 0);
    writeTexture(root / "dds/dxt3-cube", TextureFormat::DXT3, 4, 4, 3, 0x3F);
    writeTexture(root / "dds/dxt1-two-faces", TextureFormat::DXT1, 4, 4, 1, 0x03);

    using namespace std::string_literals;
    // The s suffix keeps the whole literal. Without it the conversion to std::string would stop at
    // the first \0 and drop the pieces after it.
    writeText(root / "include/nested", "x #include <a> y\0A #include <b>\0B"s);
    writeText(root / "include/twice", "#include <a>#include <a>\0once"s);
    writeText(root / "include/cycle", "#include <a>\0#include <b>\0#include <a>"s);
    writeText(root / "include/unclosed", "void main() {}\n#include <a"s);
    // The doubled backslash writes the text \x00, which libFuzzer decodes to a NUL byte, so this
    // literal has no real NUL and needs no s suffix. The dictionary sits beside the include
    // folder, not among its seeds.
    writeText(root / "include.dict", "\"#include <\"\n\">\"\n\"\\x00\"\n");
    return 0;
}
