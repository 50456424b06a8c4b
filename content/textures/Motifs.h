// Motifs: the brush vocabulary of Norwegian rosemaling, painted with Paint's shapes —
// C- and S-scrolls with tapered ends, teardrop leaves with a vein, the layered "rose"
// (a dark disc ringed by comma strokes), small blossoms, dots and a ribbon border.
// Sizes are in pixels; `wrap` paints across the edges of tileable pictures.
#pragma once

#include "content/gen/Image.h"
#include "content/gen/Paint.h"
#include "content/gen/Random.h"

#include <vector>

struct Palette {
    Colour ground, groundDark, primary, secondary, accent, light, outline;
};

// The classic grounds and colour sets.
Palette telemarkRed();
Palette hallingdalBlue();
Palette ochreGreen();

// A scroll: an arc of `sweep` radians at `radius` around `centre`, starting at `start`,
// width tapering from `width` to a point at both ends; `curl` shrinks the radius along it.
void scroll(Image& img, Point centre, float radius, float start, float sweep, float width, float curl, Colour c, bool wrap);

// A teardrop leaf from `base` to `tip`, `width` at its widest, with a thin vein.
void leaf(Image& img, Point base, Point tip, float width, float bend, Colour body, Colour vein, bool wrap);

// A rosemaling rose: dark heart, ring of comma strokes, light highlights, centre dots.
void rose(Image& img, Point centre, float radius, const Palette& p, Random& rnd, bool wrap);

// A five-petal blossom.
void blossom(Image& img, Point centre, float radius, Colour petals, Colour heart, float angle, bool wrap);

// Tapered single stroke along a cubic curve.
void comma(Image& img, Point a, Point b, Point c, Point d, float width, Colour col, bool wrap);

// A composition of roses, leaves and scrolls spread over the picture, tileable when
// `wrap`; `density` scales how many motifs are placed.
void rosemalingField(Image& img, const Palette& p, uint64_t seed, float scale, bool wrap);

// Soft fibrous paper grain multiplied into the picture.
void paperGrain(Image& img, uint32_t seed, float amount);
