// The scene walks: update order, what the render walk visits, how state nodes nest, and
// which matrices each drawable receives. Drawing runs on the fake GL driver.
#include "render/State.h"
#include "scene/Drawable.h"
#include "scene/Group.h"
#include "scene/Scalar.h"
#include "scene/Scene.h"
#include "tests/render/FakeGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Notes the node's name whenever it is updated.
struct UpdateLogger : Controller {
    explicit UpdateLogger(Log* log) : log(log) {}
    void apply(Node& target, float) override { log->push_back(target.name); }
    Log* log;
};

struct LoggedDrawable : Drawable {
    LoggedDrawable(const std::string& label, Log* log) : log(log) { name = label; }
    // Logs the time as a whole number, so a scene updated to 3 gives "@3" and one never updated
    // gives "@0".
    void draw(const Ref<Device>&, float time) override { log->push_back("draw " + name + " @" + std::to_string(int(time))); }
    Log* log;
};

// Leaves the state set alone and only records the calls, so the log shows how apply and restore
// enclose the drawing of the subtree.
struct LoggedState : State {
    LoggedState(const std::string& label, Log* log) : log(log) { name = label; }
    void apply(StateSet&) override { log->push_back("apply " + name); }
    void restore(StateSet&) override { log->push_back("restore " + name); }
    Log* log;
};

// Links `children` under `parent` as its first-child / next-sibling chain.
void adopt(const Ref<Node>& parent, std::initializer_list<Ref<Node>> children)
{
    // The last child's own nextSibling is left as it was, and a first child the parent already had
    // is replaced.
    Ref<Node> previous;
    for (const Ref<Node>& child : children) {
        child->setParent(parent);
        (previous ? previous->nextSibling : parent->firstChild) = child;
        previous = child;
    }
}

// The default mask -1 has every bit set, so a group takes part in every pass unless a test narrows
// it.
Ref<Node> group(const std::string& label, int32_t passMask = -1)
{
    Ref<Node> node(new Group);
    node->name = label;
    node->passMask = passMask;
    return node;
}

// Holds a fake driver, a state set with a new device and an empty scene. Loggers created by the
// helpers point at log, and the driver is declared first so that it outlives the objects built on
// it.
struct SceneTest : ::testing::Test {
    FakeGL fake;
    Ref<StateSet> set{new StateSet};
    Ref<Scene> scene{new Scene};
    Log log;

    void SetUp() override
    {
        set->device = new Device;
        set->reset();
        fake.clear();
    }

    Ref<Node> drawable(const std::string& label, int32_t passMask = -1)
    {
        Ref<Node> node(new LoggedDrawable(label, &log));
        node->passMask = passMask;
        return node;
    }

    // Renders without updating, so world matrices and time are those of the last scene->update.
    // The log is cleared first, which drops entries from earlier renders.
    Log render(int32_t passMask)
    {
        log.clear();
        scene->render(Matrix4::identity(), set, passMask);
        return log;
    }
};

// Builds a fake program that declares just the listed matrix uniforms, at locations 0, 1, 2 and so
// on. What a program declares decides which matrices the scene uploads.
Ref<Program> programWith(std::initializer_list<const char*> matrixUniforms)
{
    std::vector<std::pair<std::string, UniformInfo>> uniforms;
    GLint location = 0;
    for (const char* uniform : matrixUniforms) {
        // Names that start with "Normal" are 3x3 matrices of 9 floats; the others are 4x4 with 16.
        const bool normal = std::string(uniform).rfind("Normal", 0) == 0;
        uniforms.push_back({uniform, {location++, GL_FLOAT, normal ? 9 : 16}});
    }
    return fakeProgram(7, uniforms);
}

// Adds up 4x4 and 3x3 uploads, so an unwanted matrix of either size shows in the total.
size_t matrixUploads(const FakeGL& fake)
{
    return fake.named("glUniformMatrix4fv").size() + fake.named("glUniformMatrix3fv").size();
}

// The values are listed row by row, matching the storage order. Only as many elements are compared
// as the list holds, so pass all 16.
void expectMatrix(const Matrix4& actual, std::initializer_list<float> rows)
{
    int i = 0;
    for (float expected : rows) {
        EXPECT_NEAR(actual.m[i], expected, 1e-5f) << "element " << i;
        ++i;
    }
}

} // namespace

TEST_F(SceneTest, UpdateVisitsParentsBeforeChildrenAndSiblingsInOrder)
{
    Ref<Node> a = group("a"), a1 = group("a1"), a2 = group("a2"), a11 = group("a11"), b = group("b");
    adopt(a, {a1, a2});
    adopt(a1, {a11});
    // The root may have siblings of its own, and the walk has to visit them too.
    a->nextSibling = b;
    scene->root = a;
    for (const Ref<Node>& n : {a, a1, a2, a11, b})
        n->addController(new UpdateLogger(&log));
    // Each ancestor moves along a different axis. The position (1, 2, 3) of a11 comes out only if
    // a and a1 had their world matrices ready before it was updated.
    a->transform.flags = a1->transform.flags = a11->transform.flags = TransformFlag::Translation;
    a->transform.position = {1, 0, 0};
    a1->transform.position = {0, 2, 0};
    a11->transform.position = {0, 0, 3};
    a1->enabled = 0; // hidden from drawing, still animated

    scene->update(12.5f);
    EXPECT_EQ(scene->time, 12.5f);
    // Depth first: a11 comes before a2, the sibling of its parent.
    EXPECT_EQ(log, (Log{"a", "a1", "a11", "a2", "b"}));
    EXPECT_EQ(a11->transform.worldPosition.x, 1.0f);
    EXPECT_EQ(a11->transform.worldPosition.y, 2.0f);
    EXPECT_EQ(a11->transform.worldPosition.z, 3.0f);
}

TEST_F(SceneTest, DisabledGroupHidesItsSubtreeFromDrawing)
{
    Ref<Node> root = group("root"), hidden = group("hidden");
    Ref<Node> inside = drawable("inside"), deeper = drawable("deeper"), outside = drawable("outside");
    adopt(root, {hidden, outside});
    adopt(hidden, {inside});
    // Drawables can have children as well, so the disabled group has to hide two levels below it.
    adopt(inside, {deeper});
    hidden->enabled = 0;
    scene->root = root;
    scene->update(3);
    EXPECT_EQ(render(0), (Log{"draw outside @3"}));
}

TEST_F(SceneTest, PassMaskFiltersNodesAndReachesSubtreesOnlyThroughThem)
{
    // Bit 1 (mask 2) marks nodes of the second pass.
    Ref<Node> root = group("root", 2 | 1);
    Ref<Node> firstPassOnly = group("first", 1);
    Ref<Node> both = drawable("both", 3), second = drawable("second", 2), none = drawable("none", 0);
    Ref<Node> underFirst = drawable("under first", 2);
    adopt(root, {firstPassOnly, both, second, none});
    adopt(firstPassOnly, {underFirst});
    scene->root = root;

    // Pass mask 0 turns filtering off, so even "none" with mask 0 is drawn.
    EXPECT_EQ(render(0), (Log{"draw under first @0", "draw both @0", "draw second @0", "draw none @0"}));
    // "under first" has the right bit, but its parent does not: 1 & 2 = 0, so the walk never
    // enters that group.
    EXPECT_EQ(render(2), (Log{"draw both @0", "draw second @0"}));
    EXPECT_EQ(render(1), (Log{"draw both @0"})); // "under first" is not in the first pass itself
    // The scene keeps the mask and state set of the latest render, here the call with 1.
    EXPECT_EQ(scene->passMask, 1);
    EXPECT_EQ(scene->stateSet, set);
}

TEST_F(SceneTest, SiblingStateNodesRestoreBeforeTheNextApplies)
{
    Ref<Node> first(new LoggedState("first", &log)), second(new LoggedState("second", &log));
    Ref<Node> nested(new LoggedState("nested", &log));
    first->nextSibling = second;
    // "nested" follows a drawable in the same list, so its state must cover "b" but not "a".
    adopt(first, {drawable("a"), nested});
    adopt(nested, {drawable("b")});
    adopt(second, {drawable("c")});
    scene->root = first;
    // Each restore comes after the node's whole subtree and before its next sibling. That keeps
    // "first" from affecting "c", and nested states are undone in reverse order.
    EXPECT_EQ(render(0), (Log{"apply first", "draw a @0", "apply nested", "draw b @0", "restore nested",
                              "restore first", "apply second", "draw c @0", "restore second"}));
}

TEST_F(SceneTest, NodeWhoseClassDoesNotMatchItsKindIsPassedOver)
{
    // These are plain nodes that merely carry the kind codes. Nothing is applied or drawn for
    // them, yet the walk still goes on to their children and siblings.
    Ref<Node> fakeState(new Node(NodeKind::State)), fakeDrawable(new Node(NodeKind::Drawable));
    adopt(fakeState, {drawable("child")});
    fakeState->nextSibling = fakeDrawable;
    scene->root = fakeState;
    EXPECT_EQ(render(0), (Log{"draw child @0"}));
}

// Projection S(2, 3, 4), view T(0, 0, -10), node at (1, 2, 3):
// MV = T(1, 2, -7), MVP = S * MV.
struct SceneMatrixTest : SceneTest {
    // The initializer calls a helper of the base fixture and passes on its log; this works because
    // the base part is fully built before this member.
    Ref<Node> node = drawable("node");

    // Hangs the node below a program node, builds its world matrix and then stores the projection
    // on the device. A test that changes the node's transform afterwards has to update the node
    // again before rendering.
    Ref<Node> underProgram(const Ref<Program>& program)
    {
        Ref<Node> programNode(new ProgramNode(program, false));
        adopt(programNode, {node});
        node->transform.flags = TransformFlag::Translation;
        node->transform.position = {1, 2, 3};
        scene->root = programNode;
        scene->update(0);
        set->device->matrices[MatrixSlot::Projection] = Matrix4::scaling({2, 3, 4});
        return programNode;
    }

    // Forgets earlier GL calls, so the upload counts belong to one render only.
    void renderOnce()
    {
        fake.clear();
        scene->render(Matrix4::translation({0, 0, -10}), set, 0);
    }
};

TEST_F(SceneMatrixTest, ProgramWithOnlyModelViewProjectionGetsOneUploadPerDraw)
{
    Ref<Node> programNode = underProgram(programWith({"ModelViewProjectionMatrix"}));
    // Links the children afresh: the node stays first and gains a sibling, so the program is used
    // for two draws.
    adopt(programNode, {node, drawable("second")});
    node->update(0);
    renderOnce();
    EXPECT_EQ(fake.named("glUniformMatrix4fv").size(), 2u);
    // The total equals the 4x4 count, so no normal matrix was sent.
    EXPECT_EQ(matrixUploads(fake), 2u);
    // The scene keeps the matrix of the last node drawn. "second" was never updated, so its world
    // matrix is still the identity and the view alone remains.
    expectMatrix(scene->modelView, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -10, 0, 0, 0, 1}); // "second" sits at the origin
    renderOnce();
    // A repeated render uploads again for each draw, although none of the matrices have changed.
    EXPECT_EQ(matrixUploads(fake), 2u);
}

TEST_F(SceneMatrixTest, EachDeclaredSlotGetsItsMatrix)
{
    underProgram(programWith({"ModelViewMatrix", "ModelViewMatrixInverse", "ModelViewProjectionMatrix",
                              "ModelViewProjectionMatrixInverse"}));
    renderOnce();
    EXPECT_EQ(matrixUploads(fake), 4u);
    const Matrix4* m = set->device->matrices;
    // The view moves z = 3 by -10 to -7.
    expectMatrix(scene->modelView, {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, -7, 0, 0, 0, 1});
    expectMatrix(m[MatrixSlot::ModelView], {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, -7, 0, 0, 0, 1});
    expectMatrix(m[MatrixSlot::ModelViewInverse], {1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, 7, 0, 0, 0, 1});
    // The projection scales the translation as well: 2 * 1 = 2, 3 * 2 = 6 and 4 * -7 = -28.
    expectMatrix(m[MatrixSlot::ModelViewProjection], {2, 0, 0, 2, 0, 3, 0, 6, 0, 0, 4, -28, 0, 0, 0, 1});
    // The inverse has scales 1/2, 1/3 and 1/4 and the translation (-1, -2, 7), which is the
    // negated model-view offset with no scale left in it.
    expectMatrix(m[MatrixSlot::ModelViewProjectionInverse],
                 {0.5f, 0, 0, -1, 0, 1.0f / 3, 0, -2, 0, 0, 0.25f, 7, 0, 0, 0, 1});
}

TEST_F(SceneMatrixTest, ZeroScaleGivesTheAdjugateNormalMatrix)
{
    underProgram(programWith({"NormalMatrix", "NormalMatrixInverse"}));
    // Replaces the translation flag, so only the scale goes into the local matrix.
    node->transform.flags = TransformFlag::Scale;
    node->transform.scale = {0, 2, 5};
    // The world matrix was built by underProgram before the scale was set, so it has to be
    // rebuilt.
    node->update(0);
    renderOnce();
    EXPECT_EQ(fake.named("glUniformMatrix3fv").size(), 2u);
    EXPECT_EQ(fake.named("glUniformMatrix4fv").size(), 0u);
    // The block diag(0, 2, 5) is singular: its adjugate diag(10, 0, 0) stands in for the
    // inverse, and that one's adjugate is zero.
    const Matrix3& normal = set->device->normalMatrices[0];
    // Slot 0 holds the normal matrix and slot 1 its inverse.
    const Matrix3& normalInverse = set->device->normalMatrices[1];
    const float expected[9] = {10, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(normal.m[i], expected[i]) << i;
        EXPECT_EQ(normalInverse.m[i], 0.0f) << i;
    }
}

TEST_F(SceneMatrixTest, RotatedNormalMatrixIsTheInverseTranspose)
{
    underProgram(programWith({"NormalMatrix"}));
    // Rotation with scale has no rule of its own in composeLocal, so the position (1, 2, 3) goes
    // in too. It does not matter here, as the normal matrix comes from the upper 3x3 block.
    node->transform.flags = TransformFlag::Rotation | TransformFlag::Scale;
    node->transform.rotation = {pi / 2, 0, 0};
    node->transform.scale = {2, 1, 1};
    node->update(0);
    renderOnce();
    // Stretching x by 2 then turning x towards z: normals scale by 1/2 along the turned axis.
    const Matrix3& n = set->device->normalMatrices[0];
    // The matrix sends x to (0, 0, 2) and z to (-1, 0, 0). Its inverse transpose sends x to (0, 0,
    // 0.5), so 0.5 belongs in the third row; a plain inverse would put it in the first.
    const float expected[9] = {0, 0, -1, 0, 1, 0, 0.5f, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(n.m[i], expected[i], 1e-6f) << i;
}

namespace {

// Number of CountedNode objects that currently exist. The test expects it to start at 0 and brings
// it back there.
int alive = 0;

struct CountedNode : Node {
    CountedNode() : Node(NodeKind::Group) { ++alive; }
    ~CountedNode() override { --alive; }
};

} // namespace

TEST(SceneRelease, FreesATreeWhoseChildrenHoldTheirParents)
{
    // Declared outside the block so that it outlives the scene and keeps one node from the middle
    // of the tree.
    Ref<Node> kept;
    {
        Ref<Scene> scene(new Scene);
        Ref<Node> previousTop;
        for (int top = 0; top < 3; ++top) {
            // The first parent becomes the root, the later ones its siblings, so the scene itself
            // directly holds only the first.
            Ref<Node> parent(new CountedNode);
            (previousTop ? previousTop->nextSibling : scene->root) = parent;
            previousTop = parent;
            Ref<Node> child(new CountedNode), grandchild(new CountedNode), sibling(new CountedNode);
            // A parent holds its first child and the child holds its parent, so the counts alone
            // would never reach 0. The scene has to cut these links when it goes away.
            adopt(parent, {child, sibling});
            adopt(child, {grandchild});
            if (top == 1)
                kept = sibling;
        }
        // Three parents, each with a child, a grandchild and a sibling: 3 * 4 = 12.
        EXPECT_EQ(alive, 12);
        EXPECT_EQ(kept->refCount(), 2); // the test and its previous sibling
    }
    // Everything but the node the test still holds, and the parent it links to, is gone.
    EXPECT_EQ(alive, 2);
    // The previous sibling's reference is gone, which leaves only the one held by the test.
    EXPECT_EQ(kept->refCount(), 1);
    EXPECT_FALSE(kept->nextSibling);
    EXPECT_FALSE(kept->firstChild);
    // The parent link of the kept node survives and is the parent's only remaining owner.
    EXPECT_EQ(kept->parent->refCount(), 1);
    EXPECT_FALSE(kept->parent->firstChild);
    // Releasing the node also releases its parent link, so the parent goes with it and the count
    // drops from 2 to 0.
    kept.reset();
    EXPECT_EQ(alive, 0);
}
