// Rirazo's picks from "rirazo.lws" and "rirazoA-1.rmsh": the wheels, tube paths, lights
// and camera, and the bins of the river, the iron, the figure, the grass and the water.
// The generator lays the files out by these numbers; the scene reads them back.
#pragma once

#include "content/show/Show.h"

namespace rirazo {

constexpr const char* sceneFile = "rirazo.lws";
constexpr const char* meshFile = "rirazoA-1.rmsh";

// Items.
constexpr IndexRange wheelItems{6, 13}; // wheelBin each
constexpr IndexRange tubeItems{14, 23};
constexpr IndexRange thinTubeItems{14, 18};
constexpr IndexRange thickTubeItems{19, 23}; // shrink towards the end
constexpr IndexRange lightItems{26, 32};     // those of light type 1 become point lights
constexpr int cameraItem = 33;               // the last item
constexpr int itemCount = cameraItem + 1;

// Bins.
constexpr int riverBedBin = 0;
constexpr int railingBin = 1;
constexpr int waterBin = 2;
constexpr int bridgeBin = 3;
constexpr int tetrahedronBin = 4;
constexpr int wheelBin = 5;
constexpr int grassBin = 6;
constexpr int sluiceBin = 8;
constexpr int angelBin = 9;

} // namespace rirazo
