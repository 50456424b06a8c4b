// Diruv's picks from "diruv.lws" and "diruvA-1.rmsh": the items that carry the iron
// rings, the tubes, the turning medallions, the lamps and the camera, and the bins of the
// hall. The generator lays the files out by these numbers; the scene reads them back.
#pragma once

#include "content/show/Show.h"

namespace diruv {

constexpr const char* sceneFile = "diruv.lws";
constexpr const char* meshFile = "diruvA-1.rmsh";

// Items.
constexpr int ironItem = 3;             // the first iron ring; both rings turn about its pivot
constexpr IndexRange tubeItems{4, 9};   // tube paths, a light riding at each head
constexpr int secondIronItem = 10;      // moves the second ring
constexpr IndexRange pieceItems{11, 16}; // medallions on layers of their own, turning
constexpr IndexRange lampItems{17, 24}; // lamps, each also mirrored below the floor
constexpr int cameraItem = 25;          // the last item
constexpr int itemCount = cameraItem + 1;

// Bins.
constexpr int wallBin = 0;
constexpr int domeBin = 1;
constexpr int floorBin = 2;
constexpr int ironBin = 3;
constexpr IndexRange pieceBins{4, 9}; // the medallions' layers, in item order

} // namespace diruv
