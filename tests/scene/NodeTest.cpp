/*
 * Exercises Node and its Transform without a scene, calling update by hand. An update runs the
 * preUpdate hook, then the controllers, then builds the local matrix from the flagged parts, runs
 * postUpdate and last combines local with the parent's world matrix. Each step reads what the one
 * before it wrote, so the tests check the order as well as the resulting matrices. A node's update
 * does not reach its children here, so parents have to be updated first.
 */
#include "scene/Node.h"
#include "scene/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void expectNear(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// Records when it runs relative to the node's own hooks.
struct Recorder : Controller {
    // The log is a plain pointer that the recorder does not own, so it must outlive the node
    // holding the controller.
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    void apply(Node& target, float beat) override
    {
        log->push_back("controller");
        // Writing the beat into the position leaves a trace in the matrices: it reaches local only
        // if controllers run before the local matrix is built.
        target.transform.position.x = beat;
    }
    std::vector<std::string>* log;
};

struct HookedNode : Node {
    explicit HookedNode(std::vector<std::string>* log) : Node(NodeKind::Group), log(log) {}
    // Both hooks and the controller append to the same log, which makes their relative order
    // visible.
    void preUpdate(float) override { log->push_back("pre"); }
    void postUpdate(float) override
    {
        // The local matrix is already built, the world matrix not yet.
        log->push_back(transform.local.at(0, 3) == transform.position.x ? "post(local ready)" : "post");
    }
    std::vector<std::string>* log;
};

// Fills every part with a value that is not its default, whatever the flags say. An unflagged part
// that slips into the matrix therefore changes the result.
Transform placed(int32_t flags)
{
    Transform t;
    t.flags = flags;
    t.position = {1, 2, 3};
    t.rotation = {0.3f, -0.2f, 0.6f};
    t.scale = {2, 3, 4};
    t.pivot = {0.5f, -1, 2};
    return t;
}

} // namespace

TEST(Node, FreshNodeState)
{
    // A node on the stack has count 0 and must never be put in a Ref, because releasing the last
    // Ref deletes the object.
    Node node(NodeKind::Camera);
    EXPECT_EQ(node.refCount(), 0);
    EXPECT_EQ(node.kind, NodeKind::Camera);
    EXPECT_EQ(node.enabled, 1);
    // A mask of 0 shares no bit with any pass, so such a node is drawn only by a render with pass
    // mask 0.
    EXPECT_EQ(node.passMask, 0);
    EXPECT_EQ(node.transform.flags, 0);
    expectNear(node.transform.local, Matrix4::identity(), 0);
    expectNear(node.transform.world, Matrix4::identity(), 0);
    EXPECT_EQ(node.transform.scale.x, 1);
    EXPECT_EQ(node.transform.scale.y, 1);
    EXPECT_EQ(node.transform.scale.z, 1);
}

TEST(Node, SameControllerIsAddedOnce)
{
    std::vector<std::string> log;
    Node node(NodeKind::Group);
    Ref<Controller> controller(new Recorder(&log));
    EXPECT_TRUE(node.addController(controller));
    // The second add is turned down by identity: it is the same controller object, and the return
    // value says whether it was added.
    EXPECT_FALSE(node.addController(controller));
    EXPECT_EQ(node.controllers.size(), 1u);
}

TEST(Node, UpdateOrderIsPreControllersLocalPost)
{
    std::vector<std::string> log;
    HookedNode node(&log);
    node.transform.flags = TransformFlag::Translation;
    node.addController(Ref<Controller>(new Recorder(&log)));
    // The controller sets x to 7, local is built with 7 and postUpdate sees the two agree. Had
    // local not been rebuilt yet, it would still hold the identity's 0.
    node.update(7);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "controller", "post(local ready)"}));
    // Without a parent the world matrix equals the local one.
    EXPECT_EQ(node.transform.world.at(0, 3), 7);
}

TEST(Transform, LocalMatrixForEachFlagCombination)
{
    // Only the parts of this transform are used; the flags come from each case below.
    const Transform t = placed(0);
    const Matrix4 T = Matrix4::translation(t.position);
    const Matrix4 R = Matrix4::rotationHPB(t.rotation);
    const Matrix4 S = Matrix4::scaling(t.scale);
    // The pivot is subtracted before scale and rotation, so the pivot point ends up at the node's
    // position. Nothing adds it back afterwards.
    const Matrix4 P = Matrix4::translation({-t.pivot.x, -t.pivot.y, -t.pivot.z});
    const Matrix4 full = T * R * S * P;
    struct Case {
        int32_t flags;
        Matrix4 expected;
    };
    // Bits 1, 2 and 4 select translation, rotation and scale; adding 8 to 0x03 brings in the
    // pivot. Note 0x06: rotation with scale also picks up the position and pivot.
    const Case cases[] = {
        {0x00, Matrix4::identity()},
        {0x01, T},
        {0x02, R},
        {0x03, T * R},
        {0x04, S},
        {0x05, T * S},
        {0x07, T * R * S},
        {0x0B, T * R * P},
        // Combinations without their own rule use every part, flagged or not.
        {0x06, full},
        {0x08, full},
        {0x0F, full},
    };
    for (const Case& c : cases) {
        // Prints the flag value with any mismatch, since the matrix comparison alone would not
        // tell which case failed.
        SCOPED_TRACE(c.flags);
        expectNear(composeLocal(placed(c.flags)), c.expected);
    }
}

TEST(Transform, HeadingTurnsXIntoZWithTranslationInFourthColumn)
{
    Node node(NodeKind::Group);
    node.transform.flags = 0x03;
    node.transform.position = {1, 2, 3};
    node.transform.rotation = {pi / 2, 0, 0};
    node.update(0);
    const Matrix4& local = node.transform.local;
    EXPECT_FLOAT_EQ(local.at(0, 3), 1);
    EXPECT_FLOAT_EQ(local.at(1, 3), 2);
    EXPECT_FLOAT_EQ(local.at(2, 3), 3);
    EXPECT_FLOAT_EQ(local.at(3, 3), 1);
    // With w = 0 the translation stays out and only the turn is measured.
    const Vec4 x = local * Vec4{1, 0, 0, 0};
    EXPECT_NEAR(x.x, 0, 1e-6f);
    EXPECT_NEAR(x.z, 1, 1e-6f);
}

TEST(Node, ChildWorldCombinesWithParent)
{
    Ref<Node> parent(new Node(NodeKind::Group));
    Ref<Node> child(new Node(NodeKind::Group));
    parent->setFirstChild(child);
    child->setParent(parent);
    parent->transform.flags = 0x07;
    parent->transform.position = {10, 0, 0};
    parent->transform.rotation = {pi / 2, 0, 0};
    parent->transform.scale = {2, 2, 2};
    child->transform.flags = 0x01;
    child->transform.position = {1, 0, 0};
    // The child reads the parent's stored world matrix. Updated first, it would combine with the
    // identity and stay at (1, 0, 0).
    parent->update(0);
    child->update(0);
    // The child's origin (1, 0, 0) scaled to (2, 0, 0), turned to (0, 0, 2), moved to (10, 0, 2).
    EXPECT_NEAR(child->transform.worldPosition.x, 10, 1e-5f);
    EXPECT_NEAR(child->transform.worldPosition.y, 0, 1e-5f);
    EXPECT_NEAR(child->transform.worldPosition.z, 2, 1e-5f);
    // Break the cycle the two strong links form.
    child->setParent(nullptr);
}

TEST(Node, FrozenTransformKeepsWhatItsOwnerWrote)
{
    Ref<Node> parent(new Node(NodeKind::Group));
    Node child(NodeKind::Group);
    child.setParent(parent);
    // The translation flag is set as well, to show that the frozen flag wins over it.
    child.transform.flags = TransformFlag::Frozen | TransformFlag::Translation;
    // Local and world contradict each other on purpose, so neither could have been computed from
    // the other.
    child.transform.local = Matrix4::scaling({5, 5, 5});
    child.transform.world = Matrix4::translation({7, 8, 9});
    child.transform.worldPosition = {7, 8, 9};
    parent->transform.flags = TransformFlag::Translation;
    // If the child were not frozen, this offset would move its world position to x = 100.
    parent->transform.position = {100, 0, 0};
    parent->update(0);
    child.update(0);
    expectNear(child.transform.local, Matrix4::scaling({5, 5, 5}), 0);
    expectNear(child.transform.world, Matrix4::translation({7, 8, 9}), 0);
    EXPECT_EQ(child.transform.worldPosition.x, 7);
}
