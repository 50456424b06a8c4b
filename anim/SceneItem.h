// SceneItem: one null object, light, camera or object layer read from a LightWave scene
// file: its name, parent index, nine motion channels (key times in beats), pivot and
// light parameters. A plain record; it creates no scene-graph nodes.
#pragma once

#include "anim/Envelope.h"
#include "scene/Matrix.h"

#include <array>
#include <cstdint>
#include <string>

// Channel slots of an item, in file numbering. A slot the file never fills stays empty.
namespace Channel {
constexpr int PositionX = 0, PositionY = 1, PositionZ = 2;
constexpr int Heading = 3, Pitch = 4, Bank = 5;
constexpr int ScaleX = 6, ScaleY = 7, ScaleZ = 8;
constexpr int Count = 9;
} // namespace Channel

using ChannelArray = std::array<Ref<Envelope>, Channel::Count>;

// Channel groups of the animated flags: channel n belongs to group n / 3.
namespace ChannelGroup {
constexpr int Position = 0, Rotation = 1, Scale = 2;
constexpr int Count = 3;
} // namespace ChannelGroup

struct SceneItem {
    // Null-object or light name, "Light", "Camera", or "<object file>:<layer>".
    std::string name;
    int32_t parent = -1;  // index of the parent within its item type (low 16 bits of ParentItem)
    int32_t layer = -1;   // object layer number; -1 for other items
    int32_t channelCount = 0;
    ChannelArray channels;
    // Per channel group: 1 when the last channel read for the group has two or more keys.
    uint8_t animated[ChannelGroup::Count] = {0, 0, 0};
    Vec3 pivot;
    Vec3 lightColor;
    float lightIntensity = 0;
    float lightRange = 0;
    float coneAngle = 0; // radians
    float edgeAngle = 0; // radians
    int32_t lightType = 0;
    int32_t falloffType = 0;
};
