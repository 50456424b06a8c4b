/*
 * Builds a scene in memory and writes it as a LightWave scene text file. The small factory
 * functions make items, add() fills in missing channels and returns the item's index, and write()
 * prints the items in list order with their motion keys. Objects and nulls must come before
 * lights, and lights before cameras, because a parent is written as an object number taken
 * straight from its index in the list.
 */
#include "content/gen/Lws.h"

#include <cstdio>

LwsItem& LwsItem::still(Vec3 position, Vec3 hpb, Vec3 scale)
{
    // This order must match the channel numbering: position, then heading, pitch and bank, then
    // scale. Old keys are cleared first, so calling it again leaves a single key per channel.
    const float values[9] = {position.x, position.y, position.z, hpb.x, hpb.y, hpb.z, scale.x, scale.y, scale.z};
    for (int i = 0; i < 9; ++i) {
        channels[i].keys.clear();
        channels[i].key(0.0f, values[i]);
    }
    return *this;
}

Vec3 LwsItem::positionAt0() const
{
    // Takes the first key's value whatever its beat, or 0 for a channel without keys.
    auto at0 = [](const LwsChannel& c) { return c.keys.empty() ? 0.0f : c.keys.front().value; };
    return {at0(channels[PosX]), at0(channels[PosY]), at0(channels[PosZ])};
}

int LwsScene::add(LwsItem item)
{
    for (int i = 0; i < 9; ++i)
        if (item.channels[i].keys.empty())
            item.channels[i].key(0.0f, i >= ScaleX ? 1.0f : 0.0f);
    items.push_back(std::move(item));
    return int(items.size()) - 1;
}

namespace {

// Nulls and objects share a rank, so they may be mixed freely within the first group.
int typeRank(LwsKind k)
{
    switch (k) {
    case LwsKind::Null:
    case LwsKind::Object: return 0;
    case LwsKind::Light: return 1;
    case LwsKind::Camera: return 2;
    }
    return 0;
}

void writeChannels(FILE* f, const LwsItem& item)
{
    std::fprintf(f, "NumChannels 9\n");
    for (int c = 0; c < 9; ++c) {
        const LwsChannel& ch = item.channels[c];
        std::fprintf(f, "Channel %d\n{ Envelope\n  %zu\n", c, ch.keys.size());
        for (const LwsKey& k : ch.keys) {
            // Keys are kept in beats but the file wants seconds: at a tempo of 120, beat 4 is
            // written as 2. Nine significant digits are enough to restore a float exactly.
            const double seconds = double(k.beat) * 60.0 / double(showTempo);
            std::fprintf(f, "  Key %.9g %.9g %d %.9g %.9g %.9g 0 0 0 0\n", double(k.value), seconds, k.shape, double(k.tension),
                         double(k.continuity), double(k.bias));
        }
        std::fprintf(f, "  Behaviors %d %d\n}\n", ch.pre, ch.post);
    }
}

} // namespace

bool LwsScene::write(const std::string& path) const
{
    // Checked before the file is opened, so a badly ordered scene leaves an existing file
    // untouched.
    for (size_t i = 1; i < items.size(); ++i)
        if (typeRank(items[i].kind) < typeRank(items[i - 1].kind)) {
            std::fprintf(stderr, "content: %s: item %zu breaks the objects, lights, cameras order\n", path.c_str(), i);
            return false;
        }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f, "LWSC\n3\n\nFirstFrame 0\nLastFrame 3000\nFrameStep 1\nFramesPerSecond 30\n\n");
    int lights = 0, cameras = 0;
    for (const LwsItem& item : items) {
        switch (item.kind) {
        case LwsKind::Null:
            std::fprintf(f, "AddNullObject %s\nShowObject 6 7\nObjectMotion\n", item.name.c_str());
            break;
        case LwsKind::Object:
            std::fprintf(f, "LoadObjectLayer %d Objects/%s\nShowObject 6 7\nObjectMotion\n", item.layer, item.name.c_str());
            break;
        case LwsKind::Light:
            // Item ids are a type digit followed by seven hex digits, counted separately for
            // lights and cameras from 0.
            std::fprintf(f, "AddLight 2%07X\nLightName %s\nShowLight 0 7\nLightMotion\n", lights++, item.name.c_str());
            break;
        case LwsKind::Camera:
            std::fprintf(f, "AddCamera 3%07X\nCameraName Camera\nShowCamera 1 7\nCameraMotion\n", cameras++);
            break;
        }
        writeChannels(f, item);
        if (item.kind != LwsKind::Camera && item.kind != LwsKind::Light)
            std::fprintf(f, "PivotPosition %.9g %.9g %.9g\n", double(item.pivot.x), double(item.pivot.y), double(item.pivot.z));
        // Parent index 10 is written as 1000000A. The leading 1 means an object, so the parent
        // must be a null or an object; a negative index means no parent.
        if (item.parent >= 0)
            std::fprintf(f, "ParentItem 1%07X\n", item.parent);
        if (item.kind == LwsKind::Light) {
            std::fprintf(f, "LightColor %.9g %.9g %.9g\nLightIntensity %.9g\nLightType %d\nLightFalloffType 2\nLightRange %.9g\n",
                         double(item.colour.x), double(item.colour.y), double(item.colour.z), double(item.intensity), item.lightType,
                         double(item.range));
            if (item.lightType == 2)
                std::fprintf(f, "LightConeAngle 30\nLightEdgeAngle 5\n");
        }
        std::fprintf(f, "\n");
    }
    const bool ok = std::fclose(f) == 0;
    if (!ok)
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}

LwsItem nullItem(const std::string& name)
{
    LwsItem i;
    i.kind = LwsKind::Null;
    i.name = name;
    return i;
}

LwsItem objectLayer(const std::string& meshFile, int layer)
{
    LwsItem i;
    i.kind = LwsKind::Object;
    // Replaces the extension, so a.rmsh becomes a.lwo; a name without a dot just gains .lwo.
    i.name = meshFile.substr(0, meshFile.rfind('.')) + ".lwo";
    i.layer = layer;
    return i;
}

LwsItem light(const std::string& name, Vec3 colour, float intensity, float range, int type)
{
    LwsItem i;
    i.kind = LwsKind::Light;
    i.name = name;
    i.colour = colour;
    i.intensity = intensity;
    i.range = range;
    i.lightType = type;
    return i;
}

LwsItem camera()
{
    LwsItem i;
    i.kind = LwsKind::Camera;
    i.name = "Camera";
    return i;
}

Vec2 lookAngles(Vec3 from, Vec3 to)
{
    // Returns heading in x and pitch in y, in radians, with pitch positive when looking down. A
    // target at +x gives heading pi/2 and pitch 0; an offset of (0, -1, 1) gives heading 0 and
    // pitch pi/4.
    const Vec3 d = to - from;
    return {std::atan2(d.x, d.z), std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z))};
}
