// RGB images of the capture: top-down rows, 8 bits per channel. Writing PNG files,
// scaling frames down and assembling the labelled storyboard sheet. No GL in here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 3, first row at the top

    RgbImage() = default;
    RgbImage(int width, int height, uint8_t grey = 0)
        : width(width), height(height), pixels(size_t(width) * height * 3, grey)
    {
    }
    uint8_t* at(int x, int y) { return &pixels[(size_t(y) * width + x) * 3]; }
    const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * 3]; }
};

// Rows read from GL come bottom first.
void flipRows(RgbImage& image);

bool writePng(const std::string& path, const RgbImage& image, std::string& error);

// Box-filtered reduction to the given size (never enlarges detail).
RgbImage scaledDown(const RgbImage& image, int width, int height);

// Draws one line of text with the font file at a pixel size; the top-left corner of the
// text box lands at (x, y). False when the font cannot be used.
bool drawText(RgbImage& image, const std::string& fontPath, int pixelSize, int x, int y, const std::string& text,
              const uint8_t colour[3]);

struct SheetCell {
    RgbImage thumbnail;
    std::string label;
};

// Cells in rows of `columns`, each with its label underneath, on a dark ground.
bool assembleSheet(const std::vector<SheetCell>& cells, int columns, const std::string& fontPath, RgbImage& sheet,
                   std::string& error);
