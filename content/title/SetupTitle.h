// The setup dialog's title picture: a 256 x 142 Windows bitmap (BMP) with 8 bits per
// pixel and a 255-entry palette, generated at build time and linked into the program.
#pragma once

#include <cstddef>

extern const unsigned char setupTitleBitmap[];
extern const size_t setupTitleBitmapSize;
