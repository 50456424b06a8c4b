// Lws: LightWave scene files (text, first line "LWSC") as the show's scene reader takes
// them: null objects, object layers, lights and cameras, each with nine motion channels
// (position x, y, z, heading, pitch, bank in radians, scale x, y, z), a pivot, a parent
// and, for lights, colour, intensity, range and type. Key times are given here in beats
// and written in seconds at the show's tempo. Objects and nulls are written first, then
// lights, then cameras, so an item's parent index within its type is its list index.
#pragma once

#include "content/gen/Vec.h"
#include "content/show/Show.h"

#include <string>
#include <vector>

enum LwsShape { TCB = 0, Hermite = 1, Bezier1D = 2, Linear = 3, Stepped = 4, Bezier2D = 5 };

struct LwsKey {
    float value = 0.0f;
    float beat = 0.0f;
    int shape = Linear;
    float tension = 0.0f, continuity = 0.0f, bias = 0.0f;
};

struct LwsChannel {
    std::vector<LwsKey> keys;
    int pre = 1, post = 1; // Constant before and after

    LwsChannel& key(float beat, float value, int shape = Linear)
    {
        keys.push_back({value, beat, shape});
        return *this;
    }
    float firstBeat() const { return keys.front().beat; }
    float lastBeat() const { return keys.back().beat; }
};

enum class LwsKind { Null, Object, Light, Camera };

// Channel numbers.
enum { PosX, PosY, PosZ, Heading, Pitch, Bank, ScaleX, ScaleY, ScaleZ };

struct LwsItem {
    LwsKind kind = LwsKind::Null;
    std::string name;       // null or light name; object file name for layers
    int layer = 1;          // object layers only
    int parent = -1;        // list index of the parent item, -1 for none
    Vec3 pivot;
    LwsChannel channels[9];
    // Lights.
    Vec3 colour{1, 1, 1};
    float intensity = 1.0f;
    int lightType = 1; // 0 distant, 1 point, 2 spot
    float range = 10.0f;

    // One key at beat 0 on every channel: a still item.
    LwsItem& still(Vec3 position, Vec3 headingPitchBank = {}, Vec3 scale = {1, 1, 1});
    LwsChannel& channel(int n) { return channels[n]; }
    Vec3 positionAt0() const;
};

class LwsScene {
public:
    // Appends an item; returns its list index.
    int add(LwsItem item);
    LwsItem& item(int index) { return items[size_t(index)]; }
    int count() const { return int(items.size()); }

    // False (with the file named on stderr) if the order rule above is broken or the
    // file cannot be written.
    bool write(const std::string& path) const;

private:
    std::vector<LwsItem> items;
};

LwsItem nullItem(const std::string& name);
// A layer of the LightWave object that a mesh file ("diruvA-1.rmsh") was made from
// ("diruvA-1.lwo"); the scene draws bin (layer - 1) of the mesh for it.
LwsItem objectLayer(const std::string& meshFile, int layer);
LwsItem light(const std::string& name, Vec3 colour, float intensity, float range, int type = 1);
LwsItem camera();

// Heading and pitch that turn a LightWave camera at `from` towards `to`; a camera with
// heading h and pitch p looks along (sin h cos p, -sin p, cos h cos p).
Vec2 lookAngles(Vec3 from, Vec3 to);
