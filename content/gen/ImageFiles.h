// ImageFiles: writes Images as PNG (libpng) and JPEG (libjpeg) with fixed settings, so
// the same picture always gives the same bytes. Files hold the top row first; the show's
// loaders flip them. Colour is written as it is stored (straight alpha); the texture
// registry premultiplies PNGs itself when it loads them. Each writer returns false and
// says which file failed on stderr when the file cannot be written.
#pragma once

#include "content/gen/Image.h"

#include <string>

enum class PngChannels { Grey, GreyAlpha, Rgb, Rgba };

bool writePng(const std::string& path, const Image& image, PngChannels channels);
// A field in [0, 1] as an 8-bit grey PNG.
bool writePng(const std::string& path, const Field& field);

bool writeJpeg(const std::string& path, const Image& image, int quality = 90);
// A field in [0, 1] as a greyscale JPEG.
bool writeJpeg(const std::string& path, const Field& field, int quality = 90);

// [0, 1] to a byte, rounded.
inline unsigned char toByte(float v)
{
    return static_cast<unsigned char>(clamp01(v) * 255.0f + 0.5f);
}
