// Rudu's picks from "rudu.lws" and "ruduA-1.rmsh": the plates, poles, fiddle pieces, tube
// paths, lights and cameras, and the bins of the river, the iron and the pieces. The
// generator lays the files out by these numbers; the scene reads them back.
#pragma once

#include "content/show/Show.h"

namespace rudu {

constexpr const char* sceneFile = "rudu.lws";
constexpr const char* meshFile = "ruduA-1.rmsh";

// Items.
constexpr IndexRange leftPlateItems{2, 9};    // rosemaling plates left of the current
constexpr IndexRange rightPlateItems{10, 17}; // and right of it
constexpr IndexRange poleItems{18, 29};       // wires hang between neighbours
constexpr int burstingPoleItem = 20;
constexpr IndexRange fiddleItems{31, 36};     // drawn with fiddleBins, in order
constexpr IndexRange tubeItems{38, 47};
constexpr IndexRange lightTubeItems{38, 41};  // thin, a fading light at each head
constexpr IndexRange thickTubeItems{42, 44};
constexpr IndexRange mediumTubeItems{45, 47};
constexpr IndexRange lightItems{49, 54};
constexpr int captureCameraItem = 55;
constexpr int cameraItem = 56; // the last item
constexpr int itemCount = cameraItem + 1;

// Wires hang between poles k and k + 1 for every k but spanWithoutWire. Wire k shows from
// the first y key of pole k to the last y key of the item four after its far pole plus
// wireStopDelays[k mod 6].
constexpr int spanWithoutWire = 5;
constexpr int wireStopItemOffset = 5; // from pole k: the item four after pole k + 1
constexpr float wireStopDelays[6] = {13, 24, 33, 38, 38, 0};
// A wire's four cables hang from the poles' two cross-arms, this high above a pole's
// origin, from the insulators this far either side of its axis.
constexpr float upperArmHeight = 5;
constexpr float lowerArmHeight = 2;
constexpr float upperInsulatorX = 0.15f;
constexpr float lowerInsulatorX = 0.45f;

// The iron stream falls over [ironStartBeat, ironEndBeat] and stops renewing itself
// after ironLastRespawnBeat, so it runs dry before the scene ends.
constexpr float ironStartBeat = 150;
constexpr float ironEndBeat = 256;
constexpr float ironLastRespawnBeat = 189.5f;

// Bins.
constexpr int riverBedBin = 0;
constexpr int waterBin = 1;
constexpr int plateBin = 3;
constexpr int poleBin = 4;
constexpr int sluiceBin = 5;
constexpr IndexRange fiddleBins{6, 11};
constexpr int bridgeBin = 12;

} // namespace rudu
