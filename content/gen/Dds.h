// Dds: block-compressed DDS files (DXT1, DXT3, DXT5 through libsquish), as 2D textures or
// cube maps, always with the full mip chain down to 1x1 built by 2x2 averaging. Cube
// faces are given in the file's order: +X, -X, +Y, -Y, +Z, -Z. Returns false and names
// the file on stderr when it cannot be written.
#pragma once

#include "content/gen/Image.h"

#include <string>
#include <vector>

enum class DdsFormat { Dxt1, Dxt3, Dxt5 };

bool writeDds(const std::string& path, const Image& image, DdsFormat format);
bool writeDdsCube(const std::string& path, const std::vector<Image>& faces, DdsFormat format);
