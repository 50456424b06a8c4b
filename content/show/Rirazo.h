// Rirazo's picks from "rirazo.lws" and "rirazoA-1.rmsh": the wheels, tube paths, lights
// and camera, and the bins of the river, the iron, the figure, the grass and the water;
// and the rose of the height picture its particles rise from.
// The generators lay the files out by these numbers; the scene reads them back.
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

// The painting on the river and the height picture whose one zero-valued shape is the
// painted rose: 640 x 480 pixels, y down, the rose round its centre; the painting shows
// the rose at the same place.
constexpr const char* paintingTexture = "rosemaling_river.png";
constexpr const char* roseHeightTexture = "rosemaling_river-height.png";
constexpr int roseImageWidth = 640, roseImageHeight = 480;
constexpr float roseCentreX = 320.0f, roseCentreY = 200.0f, roseRadius = 92.0f;

// Beats.
constexpr float roseBeat = 224;        // the rose's particles rise from here on
constexpr float tetrahedronBeat = 240; // the tetrahedron breaks apart from here on
constexpr float shrinkBeat = 250;      // the thick tubes lose length from here on

} // namespace rirazo
