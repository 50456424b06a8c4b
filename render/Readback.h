// Reading the window's back buffer into memory, for offline capture of the show.
// Only the copy: what to do with the pixels (files, video) is the caller's business.
#pragma once

#include <cstdint>
#include <vector>

// The back buffer's bottom-left width x height pixels as RGB bytes, rows bottom first as
// GL stores them, tightly packed. Leaves the draw framebuffer binding alone.
void readWindowPixels(int width, int height, std::vector<uint8_t>& rgb);
