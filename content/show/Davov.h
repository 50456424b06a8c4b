// Davov's picks from "davov.lws" and "davovA-1.rmsh": the heads, ruins, ground, walls,
// tube paths, figures, banks, lights and camera, and the two floor-quad bins. The
// generator lays the files out by these numbers; the scene reads them back.
#pragma once

#include "content/show/Show.h"

namespace davov {

constexpr const char* sceneFile = "davov.lws";
constexpr const char* meshFile = "davovA-1.rmsh";

// Items.
constexpr IndexRange gargoyleItems1{0, 1}; // "gargoyles-01", with echoes
constexpr IndexRange gargoyleItems2{2, 3}; // "gargoyles-02", with echoes
constexpr IndexRange faceRuinItems1{4, 6}; // "face_ruins"
constexpr IndexRange faceRuinItems2{7, 8}; // "face_ruins_2"
constexpr IndexRange snowGroundItems{10, 12};
constexpr IndexRange wallItems{13, 23};
constexpr IndexRange tubeItems{24, 28}; // tubes, spirals and particle streams
constexpr int busiestTubeItem = 25;     // its stream has the most particles
constexpr IndexRange figureItems{29, 32};
constexpr int shadowlessFigureItem = 32;
constexpr IndexRange bankItems{33, 34}; // "banken"
constexpr IndexRange lightItems{35, 39};
constexpr int cameraItem = 40; // the last item
constexpr int itemCount = cameraItem + 1;

// Bins.
constexpr int squareQuadBin = 10;
constexpr int rimmedQuadBin = 11;

// Beats.
constexpr float rainBeat = 500;        // the walls, sunk by now, go, and the rain falls
constexpr float firstCreditBeat = 505; // the camera is level with the rain for the credits

} // namespace davov
