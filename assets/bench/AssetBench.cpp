// asset_bench: how long loading the whole data folder's textures and meshes takes, and
// the peak memory it needs, against the size of the decoded texture data. Goal: under
// 1 s, and a peak under twice the decoded data. Runs on a headless GL context (SDL's
// offscreen driver); with a software driver the texture storage itself lives in this
// process and counts towards the peak.
//
// Usage: asset_bench [DATA_FOLDER] [--benchmark_* flags]   (default folder: "data")
// Without the folder there is nothing to measure: it says so and exits successfully.
#include "assets/DDSImage.h"
#include "assets/FileBytes.h"
#include "assets/ImageLoaders.h"
#include "assets/RawMesh.h"
#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"
#include "platform/HiddenGLWindow.h"
#include "render/Device.h"
#include "render/GL.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string dataFolder = "data";

// Resident and peak resident memory of this process, in bytes.
size_t statusField(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return size_t(std::strtoull(line.c_str() + prefix.size(), nullptr, 10)) * 1024;
    }
    return 0;
}

// Starts a new peak: the kernel sets the peak back to the current resident size.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

size_t levelZeroBytes(const Texture& texture)
{
    static const size_t bytesPerPixel[] = {1, 2, 3, 4};
    int32_t width = 0, height = 1;
    if (auto* flat = dynamic_cast<const Texture2D*>(&texture)) {
        width = flat->width;
        height = flat->height;
    } else if (auto* line = dynamic_cast<const Texture1D*>(&texture)) {
        width = line->width;
    } else if (auto* cube = dynamic_cast<const TextureCube*>(&texture)) {
        return 6 * compressedImageSize(texture.format, cube->width, cube->height, 1);
    }
    if (isCompressed(texture.format))
        return compressedImageSize(texture.format, width, height, 1);
    return size_t(width) * size_t(height) * bytesPerPixel[int(texture.format)];
}

void LoadTexturesAndMeshes(benchmark::State& state)
{
    size_t decoded = 0, peak = 0;
    for (auto _ : state) {
        const size_t before = statusField("VmRSS");
        resetPeak();
        if (!loadTextures(dataFolder) || !loadMeshes(dataFolder)) {
            state.SkipWithError("loading failed (see the message above)");
            break;
        }
        state.PauseTiming();
        peak = statusField("VmHWM") - before;
        decoded = 0;
        for (const auto& entry : TextureRegistry::instance().all())
            decoded += levelZeroBytes(*entry.second);
        TextureRegistry::destroyInstance();
        MeshRegistry::destroyInstance();
        state.ResumeTiming();
    }
    state.counters["decoded_MB"] = double(decoded) / (1 << 20);
    state.counters["peak_MB"] = double(peak) / (1 << 20);
    state.counters["peak_per_decoded"] = decoded ? double(peak) / double(decoded) : 0;
}
// One iteration: freed GL storage is not handed back to the system at once, so a second
// run would start from the first one's resident size.
BENCHMARK(LoadTexturesAndMeshes)->Unit(benchmark::kMillisecond)->Iterations(1);

// The readers' share of the time: every texture and mesh file read and decoded into
// memory, no GL.
void DecodeFilesOnly(benchmark::State& state)
{
    const DecodeOptions options = ImageLoader::textureDecoding();
    for (auto _ : state) {
        for (const char* name : textureFileNames) {
            const std::string path = dataFolder + "/textures/" + name;
            std::vector<uint8_t> file;
            DecodedImage image;
            DDSImage dds;
            std::string error;
            const std::string extension = std::filesystem::path(name).extension();
            const bool read = extension == ".jpg" ? decodeJPEGFile(path, options, image, error)
                              : !readFileBytes(path, file, error) ? false
                              : extension == ".dds" ? readDDS(file.data(), file.size(), largestImageSide, dds, error)
                                                    : decodePNG(file.data(), file.size(), options, image, error);
            if (!read) {
                state.SkipWithError(("cannot decode " + path + ": " + error).c_str());
                return;
            }
        }
        for (const char* name : meshFileNames) {
            std::vector<uint8_t> file;
            RawMesh mesh;
            std::string error;
            if (!readFileBytes(dataFolder + "/models/" + name, file, error) ||
                !readRawMesh(file.data(), file.size(), mesh, error)) {
                state.SkipWithError(("cannot read mesh " + std::string(name) + ": " + error).c_str());
                return;
            }
        }
    }
}
BENCHMARK(DecodeFilesOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        dataFolder = argv[1];
    if (!std::filesystem::is_directory(dataFolder + "/textures") || !std::filesystem::is_directory(dataFolder + "/models")) {
        std::printf("asset_bench: no data folder with textures and models at \"%s\"; nothing to measure\n",
                    dataFolder.c_str());
        return 0;
    }

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HiddenGLWindow window("asset bench", 64, 64);
    if (!window.ready()) {
        std::fprintf(stderr, "asset_bench: no GL 3.3 context: %s\n", window.error.c_str());
        return 1;
    }
    {
        Ref<Device> device(new Device);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
