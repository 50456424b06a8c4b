// Intro's picks from "intro.lws" and "patternsA-1.rmsh": the pattern and word pieces, the
// river and branch paths, the two cameras, and the ornament and water bins with where the
// scene puts them. The generator lays the files out by these numbers; the scene reads
// them back.
#pragma once

#include "content/show/Show.h"

namespace intro {

constexpr const char* sceneFile = "intro.lws";
constexpr const char* meshFile = "patternsA-1.rmsh";

// Items. The first three groups of pattern pieces draw the bin of their own number, the
// rest and the words the bin of their layer.
constexpr IndexRange patternItems1{0, 6};   // "pattern_01.png"
constexpr IndexRange patternItems2{7, 13};  // "pattern_02.png"
constexpr IndexRange patternItems3{14, 26}; // "pattern_03.png"
constexpr IndexRange layeredPatternItems{27, 30}; // "pattern_03.png" too
constexpr int riverItem = 31;
constexpr IndexRange branchItems{32, 43};
constexpr IndexRange wordItems{44, 53}; // each dissolves into a particle cloud at its scale-x channel's last key
constexpr IndexRange twigItems{55, 82};
constexpr int renderCameraItem = 83;
constexpr int captureCameraItem = 84; // the last item
constexpr int itemCount = captureCameraItem + 1;

// Bins.
constexpr int ornamentBin = 37; // the rosette, modelled around ornamentPivot
constexpr int waterBin = 40;    // a plane below the origin, placed at waterPosition under every piece
constexpr IndexRange wordBins{41, 50};

constexpr float ornamentPivot[3] = {-42.6f, 0.0f, -12.5f};
constexpr float waterPosition[3] = {146.0f, 0.5f, 111.0f};

} // namespace intro
