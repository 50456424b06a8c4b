/*
 * Feeds small Lightwave scene texts to the loader and checks the items, envelopes and flags that
 * come out. A test builds its text from literals and channel(); loadText writes it to a temporary
 * file, loads it with a new loader and returns the result flag with the items. Those outlive that
 * loader because their references keep the envelopes alive. The last tests drive a loader
 * directly, as they need several loads on one object or control of its lifetime. Key times are
 * written in seconds and checked in beats.
 */
#include "anim/LightwaveSceneLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Writes `text` to a fresh file in the test's temporary folder and returns its path.
std::string writeFixture(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + "lws_" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the path. Opening truncates an older file, so a name can be reused, and
    // binary mode keeps carriage returns as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One channel block; `keys` are whole "Key ..." lines.
std::string channel(int n, const std::string& keys, const std::string& behaviors = "1 1")
{
    // The 1 under Envelope stays fixed however many keys follow. A test that passes five keys gets
    // five back, so the Key lines decide the count.
    return "Channel " + std::to_string(n) + "\n{ Envelope\n  1\n" + keys + "  Behaviors " + behaviors + "\n}\n";
}

// The numbers run value, time, shape, tension, continuity, bias, then params. This must stay above
// scene, which is built from it at start-up, in order of definition.
const std::string oneKey = "  Key 0 0 0 0 0 0 0 0 0\n";

struct Loaded {
    bool ok;
    std::vector<SceneItem> items;
};

Loaded loadText(const std::string& name, const std::string& text, float tempo = 140)
{
    LightwaveSceneLoader loader(tempo);
    const bool ok = loader.load(writeFixture(name, text));
    return {ok, loader.items()};
}

// A small scene in the order the show's files use: a null with a child object layer,
// a light, then the camera.
const std::string scene =
    "LWSC\n"
    "3\n"
    "\n"
    "FirstFrame 1\n"
    "AddNullObject Pivot_Null\n"
    "NumChannels 9\n"
    + channel(0,
              "  Key 1.5 0 0 0 0 0 0 0 0\n"
              "  Key 2.5 3 3 0.1 0.2 0.3 0.4 0.5 0.6 0.7\n") +
    channel(1, oneKey) + channel(2, oneKey) + channel(3, oneKey, "2 4") +
    "PivotPosition 0.5 -1 2\n"
    "LoadObjectLayer 2 10000001 Objects/Stones/Rock.lwo\n"
    "ParentItem 1000000A\n"
    "AddLight 20000000\n"
    "LightName Lamp\n"
    "LightColor 1 0.5 0.25\n"
    "LightIntensity 0.75\n"
    "LightType 1\n"
    "LightFalloffType 2\n"
    "LightRange 12.5\n"
    "LightConeAngle 30\n"
    "LightEdgeAngle 5\n"
    "AddCamera 30000000\n"
    "CameraName Camera\n"
    "ZoomFactor 3.2\n";

} // namespace

TEST(LightwaveSceneLoader, ReadsItemsInFileOrder)
{
    const Loaded loaded = loadText("scene.lws", scene);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.items.size(), 4u);

    const SceneItem& null = loaded.items[0];
    EXPECT_EQ(null.name, "Pivot_Null");
    EXPECT_EQ(null.layer, -1);
    EXPECT_EQ(null.parent, -1);
    // Taken from the NumChannels line, not from the blocks: the scene has four of those, so the
    // later slots stay null.
    EXPECT_EQ(null.channelCount, 9);
    EXPECT_EQ(null.pivot.x, 0.5f);
    EXPECT_EQ(null.pivot.y, -1.0f);
    EXPECT_EQ(null.pivot.z, 2.0f);
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(null.channels[n]) << n;
    for (int n = 4; n < Channel::Count; ++n)
        EXPECT_FALSE(null.channels[n]) << n;

    const Ref<Envelope>& x = null.channels[Channel::PositionX];
    ASSERT_EQ(x->keyCount(), 2);
    const EnvelopeKey& a = *x->firstKey();
    EXPECT_EQ(a.value, 1.5f);
    EXPECT_EQ(a.shape, SpanShape::TCB);
    const EnvelopeKey& b = *x->lastKey();
    EXPECT_EQ(b.value, 2.5f);
    EXPECT_EQ(b.time, 7.0f); // 3 s at 140 beats per minute
    EXPECT_EQ(b.shape, SpanShape::Linear);
    EXPECT_EQ(b.tension, 0.1f);
    EXPECT_EQ(b.continuity, 0.2f);
    EXPECT_EQ(b.bias, 0.3f);
    EXPECT_EQ(b.param[0], 0.4f);
    EXPECT_EQ(b.param[1], 0.5f);
    EXPECT_EQ(b.param[2], 0.6f);
    EXPECT_EQ(b.param[3], 0.7f);
    // The block says "2 4": the first number is the behaviour before the keys, the second the one
    // after them.
    EXPECT_EQ(null.channels[Channel::Heading]->preBehavior, EnvelopeBehavior::Repeat);
    EXPECT_EQ(null.channels[Channel::Heading]->postBehavior, EnvelopeBehavior::OffsetRepeat);

    const SceneItem& rock = loaded.items[1];
    EXPECT_EQ(rock.name, "Rock.lwo:2");
    EXPECT_EQ(rock.layer, 2);
    // The number is hexadecimal and its leading 1 is not part of the result: 1000000A gives A,
    // which is 10.
    EXPECT_EQ(rock.parent, 10);

    const SceneItem& lamp = loaded.items[2];
    EXPECT_EQ(lamp.name, "Lamp");
    EXPECT_EQ(lamp.lightColor.x, 1.0f);
    EXPECT_EQ(lamp.lightColor.y, 0.5f);
    EXPECT_EQ(lamp.lightColor.z, 0.25f);
    EXPECT_EQ(lamp.lightIntensity, 0.75f);
    EXPECT_EQ(lamp.lightType, 1);
    EXPECT_EQ(lamp.falloffType, 2);
    EXPECT_EQ(lamp.lightRange, 12.5f);
    EXPECT_NEAR(lamp.coneAngle, 0.5235988f, 1e-6f);
    EXPECT_NEAR(lamp.edgeAngle, 0.0872665f, 1e-6f);

    EXPECT_EQ(loaded.items[3].name, "Camera");
}

TEST(LightwaveSceneLoader, TempoConvertsSecondsToBeats)
{
    // The later key is written first, so this also checks sorting by time. At 140 beats per minute
    // 3 s become 3 * 140 / 60 = 7 beats; at 120, 1.5 s become 3.
    const std::string text = "LWSC\nAddNullObject N\n" + channel(0, "  Key 0 3 0\n  Key 0 1.5 0\n");
    EXPECT_EQ(loadText("tempo140.lws", text, 140).items[0].channels[0]->lastKey()->time, 7.0f);
    EXPECT_EQ(loadText("tempo120.lws", text, 120).items[0].channels[0]->firstKey()->time, 3.0f);
}

TEST(LightwaveSceneLoader, AnimatedFlagsFollowTheLastChannelOfEachGroup)
{
    const std::string fiveKeys = "  Key 0 0 0\n  Key 1 1 0\n  Key 2 2 0\n  Key 3 3 0\n  Key 4 4 0\n";
    const std::string twoKeys = "  Key 0 0 0\n  Key 1 1 0\n";
    // A channel sets its group's flag anew when it is read. Channel 0 with five keys sets Position
    // to 1, then channel 2 with one key sets it back to 0; channels 6 and 8 do the same to Scale.
    const std::string text = "LWSC\nAddNullObject N\n" + channel(0, fiveKeys) + channel(2, oneKey)
                           + channel(3, oneKey) + channel(4, twoKeys) + channel(6, twoKeys) + channel(8, oneKey);
    // Taken by value, because the temporary Loaded and its vector are gone after this statement
    // and a reference would dangle.
    const SceneItem item = loadText("flags.lws", text).items[0];
    EXPECT_EQ(item.channels[0]->keyCount(), 5);
    EXPECT_EQ(item.animated[ChannelGroup::Position], 0); // z, read last, has one key
    EXPECT_EQ(item.animated[ChannelGroup::Rotation], 1); // pitch, read last, has two
    EXPECT_EQ(item.animated[ChannelGroup::Scale], 0);
}

TEST(LightwaveSceneLoader, EqualKeyTimesKeepFileOrder)
{
    // 7 comes first for its earlier time. 5 and 6 share a time, so the one read later goes behind,
    // giving 7, 5, 6.
    const std::string text = "LWSC\nAddNullObject N\n" + channel(0, "  Key 5 1 3\n  Key 6 1 3\n  Key 7 0.5 3\n");
    const Ref<Envelope> e = loadText("equal.lws", text).items[0].channels[0];
    ASSERT_EQ(e->keyCount(), 3);
    EXPECT_EQ(e->firstKey()->value, 7.0f);
    EXPECT_EQ(e->firstKey()->next->value, 5.0f);
    EXPECT_EQ(e->lastKey()->value, 6.0f);
}

TEST(LightwaveSceneLoader, MissingKeyNumbersKeepTheirDefaults)
{
    // "Key 2" has no time and stays at 0, while "Key 3 1" lands at 140 / 60, about 2.33 beats, and
    // so comes last.
    const std::string text = "LWSC\nAddNullObject N\n" + channel(0, "  Key 2\n  Key 3 1\n");
    const Ref<Envelope> e = loadText("short.lws", text).items[0].channels[0];
    ASSERT_EQ(e->keyCount(), 2);
    EXPECT_EQ(e->firstKey()->value, 2.0f);
    EXPECT_EQ(e->firstKey()->time, 0.0f);
    // A missing shape differs from a written 0, which would give TCB.
    EXPECT_EQ(e->firstKey()->shape, SpanShape::Stepped);
    EXPECT_EQ(e->lastKey()->shape, SpanShape::Stepped);
}

TEST(LightwaveSceneLoader, BoneLinesTouchNeitherChannelsNorPivotButParentDoes)
{
    // A bone adds no item. After AddBone the channel, pivot and NumChannels lines are skipped
    // until the next item, so the body keeps its single key, its pivot and a count of 0.
    // ParentItem still reaches the body.
    const std::string text = "LWSC\n"
                             "LoadObjectLayer 1 Objects/Body.lwo\n"
                             + channel(0, oneKey) +
                             "PivotPosition 1 2 3\n"
                             "AddBone 40000000\n"
                             "BoneName Bone\n"
                             + channel(0, "  Key 9 0 0\n  Key 8 1 0\n") + channel(5, oneKey) +
                             "PivotPosition 7 7 7\n"
                             "NumChannels 3\n"
                             "ParentItem 10000003\n"
                             "AddNullObject After\n"
                             + channel(1, oneKey);
    const Loaded loaded = loadText("bones.lws", text);
    ASSERT_EQ(loaded.items.size(), 2u);
    const SceneItem& body = loaded.items[0];
    EXPECT_EQ(body.name, "Body.lwo:1");
    EXPECT_EQ(body.channels[0]->keyCount(), 1);
    EXPECT_FALSE(body.channels[5]);
    EXPECT_EQ(body.pivot.x, 1.0f);
    EXPECT_EQ(body.channelCount, 0);
    EXPECT_EQ(body.parent, 3);
    EXPECT_TRUE(loaded.items[1].channels[1]); // the next item accepts channels again
}

TEST(LightwaveSceneLoader, ObjectLayerNames)
{
    // The number between layer and path is optional, a missing layer counts as 0, and the path
    // runs to the end of the line, so its spaces stay in the name.
    const struct {
        const char* line;
        const char* name;
        int layer;
    } cases[] = {
        {"LoadObjectLayer 2 Objects/Rock.lwo", "Rock.lwo:2", 2},
        {"LoadObjectLayer 3 10000002 Rock.lwo", "Rock.lwo:3", 3},
        {"LoadObjectLayer Rock.lwo", "Rock.lwo:0", 0},
        {"LoadObjectLayer 1 C:/my scenes/Rock Pile.lwo", "Rock Pile.lwo:1", 1},
    };
    for (const auto& c : cases) {
        const Loaded loaded = loadText("layer.lws", std::string("LWSC\n") + c.line + "\n");
        ASSERT_EQ(loaded.items.size(), 1u) << c.line;
        EXPECT_EQ(loaded.items[0].name, c.name);
        EXPECT_EQ(loaded.items[0].layer, c.layer);
    }
}

TEST(LightwaveSceneLoader, CarriageReturnLineEndsParseLikeNewlines)
{
    std::string crlf;
    for (char c : scene) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const Loaded plain = loadText("plain.lws", scene);
    const Loaded windows = loadText("crlf.lws", crlf);
    ASSERT_TRUE(windows.ok);
    ASSERT_EQ(windows.items.size(), plain.items.size());
    for (size_t i = 0; i < plain.items.size(); ++i) {
        const SceneItem &p = plain.items[i], &w = windows.items[i];
        EXPECT_EQ(w.name, p.name);
        EXPECT_EQ(w.parent, p.parent);
        EXPECT_EQ(w.layer, p.layer);
        EXPECT_EQ(w.lightIntensity, p.lightIntensity);
        for (int n = 0; n < Channel::Count; ++n) {
            ASSERT_EQ(bool(w.channels[n]), bool(p.channels[n]));
            if (p.channels[n]) {
                EXPECT_EQ(w.channels[n]->keyCount(), p.channels[n]->keyCount());
                EXPECT_EQ(w.channels[n]->postBehavior, p.channels[n]->postBehavior);
            }
        }
    }
}

TEST(LightwaveSceneLoader, LightWithoutColourOrIntensityLinesKeepsZero)
{
    const SceneItem light = loadText("dark.lws", "LWSC\nAddLight\nLightRange 4\n").items[0];
    EXPECT_EQ(light.name, "Light");
    EXPECT_EQ(light.lightColor.x, 0.0f);
    EXPECT_EQ(light.lightColor.y, 0.0f);
    EXPECT_EQ(light.lightColor.z, 0.0f);
    EXPECT_EQ(light.lightIntensity, 0.0f);
    EXPECT_EQ(light.lightRange, 4.0f);
}

TEST(LightwaveSceneLoader, ItemLinesBeforeAnyItemAreIgnored)
{
    // With no item to receive them, these lines and the whole channel block are passed over, and
    // the load still succeeds.
    const Loaded loaded =
        loadText("early.lws", "LWSC\nLightColor 1 1 1\nParentItem 10000001\nPivotPosition 1 1 1\n" + channel(0, oneKey));
    EXPECT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.items.empty());
}

TEST(LightwaveSceneLoader, ChannelNumbersOutsideTheSlotsAreSkipped)
{
    // The blocks of channels 9 and -1 are still read to their end, so channel 1 after them loads
    // normally. Channel 9 has two keys, which would show in the Scale flag if it counted there.
    const std::string text = "LWSC\nAddNullObject N\n" + channel(9, "  Key 1 0 0\n  Key 2 1 0\n")
                           + channel(-1, oneKey) + channel(1, "  Key 4 0 0\n");
    const SceneItem item = loadText("range.lws", text).items[0];
    for (int n = 0; n < Channel::Count; ++n)
        EXPECT_EQ(bool(item.channels[n]), n == 1) << n;
    EXPECT_EQ(item.channels[1]->firstKey()->value, 4.0f);
    EXPECT_EQ(item.animated[ChannelGroup::Scale], 0);
}

TEST(LightwaveSceneLoader, ChannelWithoutEnvelopeBlockIsEmpty)
{
    const std::string text = "LWSC\nAddNullObject N\nChannel 2\nPivotPosition 5 5 5\nPivotPosition 6 6 6\n";
    const SceneItem item = loadText("noblock.lws", text).items[0];
    // The Channel line alone creates the envelope, so the slot is set although it holds no keys,
    // and evaluating it gives 0.
    ASSERT_TRUE(item.channels[2]);
    EXPECT_EQ(item.channels[2]->keyCount(), 0);
    EXPECT_EQ(item.channels[2]->evaluate(3), 0.0f);
    EXPECT_EQ(item.pivot.x, 6.0f); // the line after "Channel" went to the block reader
}

TEST(LightwaveSceneLoader, FileEndingInsideABlockKeepsItsKeys)
{
    // The text stops without a newline, a Behaviors line or a closing brace. "Key 4" still counts,
    // and the end of the file finishes the block, so the Position flag is set from two keys.
    const Loaded loaded = loadText("cut.lws", "LWSC\nAddNullObject N\nChannel 0\n{ Envelope\n 2\n Key 3 0 0\n Key 4");
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.items[0].channels[0]->keyCount(), 2);
    EXPECT_EQ(loaded.items[0].animated[ChannelGroup::Position], 1);
}

TEST(LightwaveSceneLoader, LongLinesAreCutAt255Characters)
{
    const std::string pad(240, ' ');
    // 17 characters and 240 spaces put the 3 at offset 257, past the 255 that are kept. The rest
    // of a long line is dropped, not read as a new line, or Hidden would become an item. The last
    // line is cut to "AddLi", which adds nothing.
    const std::string text = "LWSC\nAddNullObject N\n"
                             "PivotPosition 1 2" + pad + "3\n"                 // z lies past the cut
                             + std::string(300, 'x') + " AddNullObject Hidden\n" // keyword past the cut
                             + std::string(250, ' ') + "AddLight\n";            // keyword cut in half
    const Loaded loaded = loadText("long.lws", text);
    ASSERT_EQ(loaded.items.size(), 1u);
    EXPECT_EQ(loaded.items[0].pivot.x, 1.0f);
    EXPECT_EQ(loaded.items[0].pivot.y, 2.0f);
    EXPECT_EQ(loaded.items[0].pivot.z, 0.0f);

    // AddCamera has 9 characters, so 246 spaces make exactly 255, the longest line that is read
    // whole.
    const std::string edge = std::string(255 - 9, ' ') + "AddCamera";
    ASSERT_EQ(edge.size(), 255u);
    EXPECT_EQ(loadText("edge.lws", "LWSC\n" + edge + "\n").items.size(), 1u);
}

TEST(LightwaveSceneLoader, LoadAppendsAndAWrongHeaderDropsEverything)
{
    LightwaveSceneLoader loader(140);
    EXPECT_TRUE(loader.load(writeFixture("a.lws", "LWSC\nAddCamera\n")));
    EXPECT_TRUE(loader.load(writeFixture("b.lws", "LWSC 3\nAddLight\n")));
    ASSERT_EQ(loader.items().size(), 2u);
    EXPECT_EQ(loader.items()[1].name, "Light");

    // A wrong header also removes the two items loaded from the earlier files, so a caller must
    // take what it needs before loading again.
    EXPECT_FALSE(loader.load(writeFixture("bad.lws", "LWO2\nAddCamera\n")));
    EXPECT_TRUE(loader.items().empty());
    EXPECT_FALSE(loader.load(writeFixture("empty.lws", "")));
    EXPECT_FALSE(loader.load(::testing::TempDir() + "lws_does_not_exist.lws"));
    EXPECT_TRUE(loader.items().empty());
}

TEST(LightwaveSceneLoader, EnvelopesOutliveTheLoader)
{
    Ref<Envelope> kept;
    {
        LightwaveSceneLoader loader(140);
        ASSERT_TRUE(loader.load(writeFixture("keep.lws", scene)));
        kept = loader.items()[0].channels[0];
        loader.clear();
        EXPECT_TRUE(loader.items().empty());
    }
    // A count of 1 means the loader and its items have given up their references. Beat 7 is the
    // last key's time, so evaluate returns that key's value.
    EXPECT_EQ(kept->refCount(), 1);
    EXPECT_EQ(kept->evaluate(7), 2.5f);
}
