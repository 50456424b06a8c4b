// Viroduverer's picks from "viroduverer.lws" and its three meshes: the road, carvings,
// lamps, signs, harvester parts, grass, snakes, fiddlers, stones, the light's path and the
// cameras, and the bins the scene draws by number. The generator lays the files out by
// these numbers; the scene reads them back.
#pragma once

#include "content/show/Show.h"

namespace viroduverer {

constexpr const char* sceneFile = "viroduverer.lws";
constexpr const char* landMeshFile = "viroduvererA-1.rmsh";
constexpr const char* harvesterMeshFile = "harvesterA-1.rmsh";
constexpr const char* stoneMeshFile = "minnesteinA-1.rmsh";

// Items; the road and the harvester each form a tree by their parents.
constexpr IndexRange roadItems{0, 24};
constexpr IndexRange carvingItems{25, 38};
constexpr IndexRange lampItems{39, 66}; // a street light on each
constexpr IndexRange signItems{68, 74};
constexpr IndexRange harvesterItems{75, 80};
constexpr int harvesterBodyItem = 75;
constexpr int pipeItem = 77; // carries the exhaust pipes and the travelling stone
constexpr IndexRange grassItems{81, 84};
constexpr IndexRange snakeItems{85, 96};
constexpr IndexRange fiddlerItems{97, 132};
constexpr int stoneOffsetItem = 133;
constexpr IndexRange stoneItems{134, 136};
constexpr int lightPathItem = 137; // the shadow-casting light's, third from the end
constexpr int captureCameraItem = 138;
constexpr int cameraItem = 139; // the last item
constexpr int itemCount = cameraItem + 1;

// Bins.
constexpr int terrainBin = 11; // of the land mesh, placed twice
constexpr int stoneBin = 0;    // of the stone mesh

// Where the scene lays the terrain bin, which is modelled at the origin: once near, at
// this offset, and once far off, turned half round about y, where the generator sinks it.
constexpr float nearTerrainOffset[3] = {55.75f, 8.02f, 49.95f};
constexpr float farTerrainPosition[3] = {-43.2954f, -0.861f, 349.1994f};

// Beats.
constexpr float fiddlerSinkBeat = 293; // the fiddlers freeze, sink and swell their morph
constexpr float exhaustBeat = 304;     // the exhaust pipes slide out and the leaves fly

} // namespace viroduverer
