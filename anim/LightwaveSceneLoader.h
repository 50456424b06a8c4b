// LightwaveSceneLoader: reads a LightWave scene file ("LWSC") line by line into a flat
// list of SceneItems in file order, converting key times from seconds to beats. It
// understands only the keywords below and skips every other line; it builds no nodes
// (scenes pick items by index and attach controllers to their channels).
//
// Recognised keywords, tested in this order, the first one found in a line deciding:
//   AddNullObject, AddLight, LightName, LightColor, LightIntensity, LightType,
//   LightFalloffType, LightRange, LightConeAngle, LightEdgeAngle, AddBone, AddCamera,
//   LoadObjectLayer, NumChannels, Channel (followed by an envelope block), ParentItem,
//   PivotPosition.
// After AddBone, channel and pivot lines are ignored until the next item starts.
// Lines are cut at 255 characters (the rest of a longer line is skipped) and end at a
// carriage return, so CRLF files read like LF files. Numbers are read independently of
// the C locale.
#pragma once

#include "anim/SceneItem.h"
#include "scene/Object.h"

#include <iosfwd>
#include <string>
#include <vector>

class LightwaveSceneLoader : public Object {
public:
    // `tempo` in beats per minute converts key times: beat = seconds * tempo / 60.
    explicit LightwaveSceneLoader(float tempo) : tempo(tempo) {}

    // Appends the file's items. False when the file cannot be opened, or when its first
    // line does not begin with "LWSC" (then every item, also earlier ones, is dropped).
    bool load(const std::string& path);
    // The same from an open stream.
    bool loadFromStream(std::istream& in);

    const std::vector<SceneItem>& items() const { return sceneItems; }
    void clear() { sceneItems.clear(); }

    // Longest line the reader looks at; longer lines are cut.
    static constexpr size_t maxLineLength = 255;

private:
    std::vector<SceneItem> sceneItems;
    float tempo;
};
