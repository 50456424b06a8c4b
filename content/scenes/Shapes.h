// Shapes shared by the scenes: folk-art cut-out outlines (map coordinates, see
// MeshBuilder::slab), upright picture cards, and the helpers that key motion paths and
// camera moves into scene items.
#pragma once

#include "content/gen/Lws.h"
#include "content/gen/Mesh.h"

#include <vector>

enum class Cut { Heart, Tulip, Star, Scallop, Leaf, Crescent, Drop, Fiddle, Rosette };
constexpr int cutKinds = 9;

// Outline of a cut-out about `size` across, centred on the origin, turned by `angle`.
std::vector<Vec2> cutOutline(Cut kind, float size, float angle = 0.0f);

// Slab of a cut-out lying flat, centred on `centre`, mapped over its own bounds.
void cutPiece(MeshBuilder& m, Cut kind, Vec3 centre, float size, float angle, float thickness);

// An upright double-sided picture card in its local xy plane, `w` wide and `h` high,
// standing on y = 0 and facing +z (and -z from behind); texture u across, v up.
void card(MeshBuilder& m, const Placement& at, float w, float h, const float uv[4] = nullptr);

// Motion path: position keys at the given beats (TCB), other channels still.
struct PathKey {
    float beat;
    Vec3 position;
};
void keyPath(LwsItem& item, const std::vector<PathKey>& keys, int shape = TCB);

// Camera move: at each beat the camera stands at `eye` and looks at `target`; heading
// is unwrapped so it never spins the long way round.
struct CameraKey {
    float beat;
    Vec3 eye, target;
};
void keyCamera(LwsItem& item, const std::vector<CameraKey>& keys);

// A point on a Catmull-Rom curve through `points` at parameter t in [0, points-1].
Vec3 curvePoint(const std::vector<Vec3>& points, float t);
