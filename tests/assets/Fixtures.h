// Tiny fixture files made by the tests themselves: PNG and JPEG encoders over libpng and
// libjpeg, and a scratch folder that is removed at the end of the test.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PngSpec {
    PngSpec(uint32_t width, uint32_t height, int bitDepth, int colourType, std::vector<uint8_t> rows)
        : width(width), height(height), bitDepth(bitDepth), colourType(colourType), rows(std::move(rows))
    {
    }

    uint32_t width = 2;
    uint32_t height = 2;
    int bitDepth = 8;
    int colourType = 6;              // libpng's PNG_COLOR_TYPE_*; 6 is RGBA
    std::vector<uint8_t> rows;       // packed file rows, top first, as libpng writes them
    std::vector<uint8_t> palette;    // RGB triples for palette images
    std::vector<uint8_t> transparency; // tRNS entries for palette images, when any
    bool interlaced = false;
};

std::vector<uint8_t> encodePng(const PngSpec& spec);

// Writes a baseline JPEG of width x height with 1 (grey) or 3 (RGB) components.
void writeJpeg(const std::string& path, uint32_t width, uint32_t height, int components,
               const std::vector<uint8_t>& pixels, int quality = 100);

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};
