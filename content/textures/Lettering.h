// Lettering: text set with FreeType into a coverage field, for the pictures that carry
// words (the intro's lettering, the road sign). Coverage is 0..1 per pixel.
#pragma once

#include "content/gen/Image.h"

#include <string>

struct TextBlock {
    Field coverage;  // tight around the inked pixels
    bool ok = false; // false when the font could not be opened
};

// One line of `text` at `pixelHeight` (the em size in pixels), with a margin of `pad`
// pixels on every side.
TextBlock setText(const std::string& fontPath, const std::string& text, int pixelHeight, int pad);

// Copies `block` into `target` centred on (cx, cy), scaled down to fit maxWidth x maxHeight,
// keeping the larger coverage where they overlap.
void place(Field& target, const Field& block, float cx, float cy, float maxWidth, float maxHeight);
