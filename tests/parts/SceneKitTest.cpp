// What the scene kit makes from a scene file's items, without GL: point lights from light
// items, and trees hung together by the items' parents, which refuse parents outside the
// group and cycles with one line naming the item.
#include "parts/SceneBuild.h"

#include "effects/VectorMath.h"
#include "scene/Group.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// One channel block of whole "Key value time ..." lines.
std::string channel(int n, const std::vector<std::string>& keys)
{
    std::string block = "Channel " + std::to_string(n) + "\n{ Envelope\n  " + std::to_string(keys.size()) + "\n";
    for (const std::string& line : keys)
        block += line;
    return block + "  Behaviors 1 1\n}\n";
}

std::string key(float value, float time)
{
    return "  Key " + std::to_string(value) + " " + std::to_string(time) + " 0 0 0 0 0 0 0\n";
}

// A light at (2, 3, 4) that stays, and one that starts at (1, 0, 0) and moves along z.
const std::string lights = "LWSC\n3\n"
                           "AddLight 20000000\n" +
                           channel(0, {key(2, 0)}) + channel(1, {key(3, 0)}) + channel(2, {key(4, 0)}) +
                           "LightColor 1 0.5 0.25\nLightIntensity 0.75\nLightType 1\nLightRange 12.5\n"
                           "AddLight 20000001\n" +
                           channel(0, {key(1, 0)}) + channel(1, {key(0, 0)}) + channel(2, {key(0, 0), key(9, 4)}) +
                           "LightColor 1 1 1\nLightIntensity 1\nLightType 1\nLightRange 3\n";

// Four null items; parents[i] is item i's parent item, -1 for none.
std::string nulls(const std::vector<int>& parents)
{
    std::string text = "LWSC\n3\n";
    for (size_t i = 0; i < parents.size(); ++i) {
        text += "AddNullObject N" + std::to_string(i) + "\n";
        if (parents[i] >= 0)
            text += "ParentItem 1000000" + std::to_string(parents[i]) + "\n";
    }
    return text;
}

struct SceneKit : ::testing::Test {
    void TearDown() override { SceneBuild::setSceneFolder("data/scenes/"); }

    // A build over `text` as the scene file "kit.lws".
    void load(SceneBuild& build, const std::string& text, int items)
    {
        SceneBuild::setSceneFolder(::testing::TempDir());
        std::ofstream(::testing::TempDir() + "kit.lws", std::ios::binary) << text;
        ASSERT_TRUE(build.loadScene("kit.lws", items));
    }
};

TEST_F(SceneKit, APointLightTakesItsItemsLightAndFollowsItOnlyWhenItMoves)
{
    SceneBuild build("Kit");
    load(build, lights, 2);

    const Ref<PointLight> still = build.pointLight(0);
    EXPECT_EQ(still->color, (Vec3{1, 0.5f, 0.25f}));
    EXPECT_EQ(still->intensity, 0.75f);
    EXPECT_EQ(still->range, 12.5f);
    EXPECT_EQ(still->transform.position, (Vec3{2, 3, 4}));
    EXPECT_TRUE(still->controllers.empty());

    const Ref<PointLight> moving = build.pointLight(1);
    EXPECT_EQ(moving->transform.position, (Vec3{1, 0, 0})) << "where the item is at time 0";
    moving->update(1000);
    EXPECT_EQ(moving->transform.position, (Vec3{1, 0, 9})) << "at the end of its path";
}

TEST_F(SceneKit, LinkingByParentsHangsEachNodeUnderItsParentsOrTheTop)
{
    SceneBuild build("Kit");
    load(build, nulls({-1, 0, 0, 1}), 4);
    std::map<int, Ref<Node>> nodes;
    for (int item = 0; item < 4; ++item)
        nodes[item] = new Group;
    Ref<Scene> tree(new Scene); // lets go of the parent links at the end
    tree->root = new Group;

    build.linkByParents(tree->root, nodes, {0, 3}, "kit");
    EXPECT_TRUE(build.ok());
    EXPECT_EQ(tree->root->firstChild, nodes[0]);
    EXPECT_EQ(nodes[0]->firstChild, nodes[1]);
    EXPECT_EQ(nodes[1]->nextSibling, nodes[2]);
    EXPECT_EQ(nodes[1]->firstChild, nodes[3]);
}

TEST_F(SceneKit, LinkingByParentsRefusesParentsOutsideTheGroupAndCycles)
{
    struct Case {
        std::vector<int> parents;
        IndexRange group;
        const char* message;
    };
    const Case cases[] = {
        {{-1, 0, 1, 2}, {1, 3}, "kit item 1 has the parent 0, outside items 1-3"},
        {{-1, 0, 2, 0}, {0, 3}, "kit item 2 has the parent 2, outside items 0-3"},
        {{-1, 2, 1, 0}, {0, 3}, "kit item 1 is its own ancestor"},
    };
    for (const Case& c : cases) {
        SceneBuild build("Kit");
        load(build, nulls(c.parents), 4);
        std::map<int, Ref<Node>> nodes;
        for (int item = 0; item < 4; ++item)
            nodes[item] = new Group;
        Ref<Node> top(new Group);
        testing::internal::CaptureStderr();
        build.linkByParents(top, nodes, c.group, "kit");
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(build.failed()) << c.message;
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        EXPECT_FALSE(top->firstChild) << "nothing is linked: " << c.message;
    }
}

} // namespace
