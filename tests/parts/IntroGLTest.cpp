// The Intro built from the generated data folder, on a headless context: its graph and
// schedule as the scene file gives them, the ornaments' start beats, the word dissolves
// (one per frame, once each, in beat order, into slot event mod 6, restarting on a seek
// back), the drift of a dissolve, the clouds at a quarter of their brightness in the
// mirror, and a scene file that cannot serve the scene.
#include "parts/Intro.h"
#include "parts/IntroPieces.h"

#include "anim/LightwaveSceneLoader.h"
#include "content/show/Intro.h"
#include "render/GL.h"
#include "tests/support/GLReadback.h"
#include "tests/support/ShowData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct IntroGLTest : ShowSceneGLTest {
    void SetUp() override
    {
        ShowSceneGLTest::SetUp();
        intro = built<Intro>();
        ASSERT_FALSE(HasFailure());
    }
    void frame(float beat) { showFrame(*intro, beat); }
    const std::vector<CloudEvent>& events() const { return intro->clouds().events; }
    const CloudSlot& slot(size_t event) const { return intro->clouds().slots[event % 6]; }

    Ref<Intro> intro;
};

// The channels of the scene file's items, read as the scene reads them.
std::vector<SceneItem> sceneItems()
{
    LightwaveSceneLoader loader(showTempo);
    EXPECT_TRUE(loader.load(std::string("data/scenes/") + intro::sceneFile));
    return loader.items();
}

// The live particles of a cloud's current buffer (positions in the piece's own space).
std::vector<Vec4> particles(ParticleCloud& cloud)
{
    std::vector<Vec4> out(size_t(cloud.liveCount()));
    const VertexBuffer& buffer = *cloud.vertexBuffers[cloud.current];
    buffer.bind();
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(out.size() * sizeof(Vec4)), out.data());
    buffer.unbind();
    return out;
}

// The nodes an OrnamentController moves, in tree order.
void collectOrnaments(Node* node, std::vector<Node*>& out)
{
    for (; node; node = node->nextSibling.get()) {
        for (const Ref<Controller>& controller : node->controllers)
            if (dynamic_cast<OrnamentController*>(controller.get()))
                out.push_back(node);
        collectOrnaments(node->firstChild.get(), out);
    }
}

Vec3 mean(const std::vector<Vec4>& points)
{
    Vec3 sum;
    for (const Vec4& p : points)
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    const float n = float(points.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

TEST_F(IntroGLTest, EachWordDissolvesOnceInsideTheIntroInItsItemsOrder)
{
    const std::vector<SceneItem> items = sceneItems();
    ASSERT_EQ(events().size(), size_t(intro::wordItems.count()));
    for (size_t i = 0; i < events().size(); ++i) {
        const CloudEvent& event = events()[i];
        const int item = intro::wordItems.first + event.number;
        EXPECT_EQ(event.time, items[size_t(item)].channels[Channel::ScaleX]->lastKey()->time) << i;
        EXPECT_TRUE(introRange.contains(event.time)) << "a dissolve the Intro would not show, " << i;
        if (i > 0) {
            EXPECT_LE(events()[i - 1].time, event.time) << i;
        }
    }
}

TEST_F(IntroGLTest, AnOrnamentAppearsOneBeatAfterItsPlaceOnTheRiver)
{
    const std::vector<OrnamentPlacement> placed = placeOrnaments(sceneItems()[intro::riverItem].channels);
    ASSERT_EQ(placed.size(), 256u);
    std::vector<Node*> ornaments;
    collectOrnaments(intro->scene->root.get(), ornaments);
    ASSERT_EQ(ornaments.size(), placed.size());
    for (size_t i : {size_t(0), size_t(1), size_t(255)}) {
        const float start = placed[i].pathTime + 1;
        intro->update(std::nextafter(start, 0.0f));
        EXPECT_EQ(ornaments[i]->enabled, 0) << i;
        intro->update(start);
        EXPECT_EQ(ornaments[i]->enabled, 1) << i;
        EXPECT_EQ(ornaments[i]->transform.position.x, placed[i].position.x) << i;
        EXPECT_EQ(ornaments[i]->transform.position.y, i % 2 ? -0.4f : -0.6f) << i;
    }
}

TEST_F(IntroGLTest, DissolvesFireOnePerFrameIntoSlotEventModSixAndRestartOnASeekBack)
{
    ASSERT_GE(events().size(), 7u);
    // Two events due in one frame: the second fires on the next frame.
    frame(events()[1].time);
    EXPECT_EQ(intro->clouds().nextEvent, 1u);
    frame(events()[1].time);
    EXPECT_EQ(intro->clouds().nextEvent, 2u);

    for (size_t i = 2; i < events().size(); ++i) {
        frame(events()[i].time);
        ASSERT_EQ(intro->clouds().nextEvent, i + 1) << i;
        EXPECT_EQ(slot(i).source, events()[i].source) << i;
        EXPECT_TRUE(slot(i).running) << i;
        EXPECT_EQ(slot(i).mask, 1 << events()[i].number) << i;
        EXPECT_EQ(slot(i).node->enabled, 1) << i;
        // A particle every tenth of a unit over the word's ink.
        EXPECT_GT(slot(i).cloud->liveCount(), 300) << "the capture gave the word's particles, " << i;
        // The word is drawn in the other passes again.
        EXPECT_EQ(events()[i].source->passMask, IntroPass::Mirrored) << i;
    }
    frame(introRange.end - 0.01f);
    EXPECT_EQ(intro->clouds().nextEvent, events().size()) << "no event fires twice";

    frame(events()[0].time - 0.5f);
    EXPECT_EQ(intro->clouds().nextEvent, 0u);
    for (const CloudSlot& s : intro->clouds().slots) {
        EXPECT_FALSE(s.running || s.startRequested);
        EXPECT_EQ(s.node->enabled, 0);
    }
    frame(events()[0].time);
    EXPECT_EQ(intro->clouds().nextEvent, 1u);
    EXPECT_EQ(slot(0).source, events()[0].source);
}

TEST_F(IntroGLTest, ADissolveDriftsAlongItsEventsDirection)
{
    ASSERT_EQ(events().size(), 10u);
    for (size_t i : {size_t(0), size_t(9)}) {
        SCOPED_TRACE(i);
        frame(events()[0].time - 0.5f); // back to the start of the schedule
        while (intro->clouds().nextEvent < i)
            frame(events()[i].time - 0.01f);
        frame(events()[i].time);
        ASSERT_EQ(intro->clouds().nextEvent, i + 1);
        const Vec3 before = mean(particles(*slot(i).cloud));
        // The word keeps its shape for its first moments: few particles leave at once.
        frame(events()[i].time + 1);
        const Vec3 resting = mean(particles(*slot(i).cloud));
        EXPECT_LT(std::fabs(resting.x - before.x) + std::fabs(resting.z - before.z), 0.25f);
        // Once they have rested (under a third of the 24-beat life), they drift.
        frame(events()[i].time + 10);
        const Vec3 after = mean(particles(*slot(i).cloud));
        const float sx = events()[i].vector[0] > 0 ? 1.0f : -1.0f, sz = events()[i].vector[1] > 0 ? 1.0f : -1.0f;
        EXPECT_GT((after.x - before.x) * sx, 0.5f);
        EXPECT_GT((after.z - before.z) * sz, 0.5f);
        EXPECT_GT(after.y, before.y) << "the particles rise from the paper";
    }
}

// Records the "color" the cloud program has, and the target, whenever it is drawn.
class ColourProbe : public Drawable {
public:
    void draw(const Ref<Device>& device, float) override
    {
        const std::vector<float> colour = uniformFloats(*device->program(), "color", 4);
        seen.push_back({device->framebuffer() ? 1 : 0, {colour[0], colour[1], colour[2], colour[3]}});
    }
    struct Seen {
        int intoMirror;
        Vec4 colour;
    };
    std::vector<Seen> seen;
};

TEST_F(IntroGLTest, TheMirrorShowsTheCloudsAtAQuarterOfTheirBrightness)
{
    Ref<ColourProbe> probe(new ColourProbe);
    probe->passMask = IntroPass::Mirrored;
    appendChild(intro->clouds().slots[0].node->parent, probe);
    frame(10);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].intoMirror, 1);
    const float quarter[4] = {0.25f, 0.25f, 0.125f, 0.25f}, full[4] = {1, 1, 1, 1};
    const Vec4 mirrored = probe->seen[0].colour, main = probe->seen[1].colour;
    EXPECT_EQ(probe->seen[1].intoMirror, 0);
    for (const auto& [seen, wanted] : {std::pair{mirrored, quarter}, std::pair{main, full}}) {
        EXPECT_FLOAT_EQ(seen.x, wanted[0]);
        EXPECT_FLOAT_EQ(seen.y, wanted[1]);
        EXPECT_FLOAT_EQ(seen.z, wanted[2]);
        EXPECT_FLOAT_EQ(seen.w, wanted[3]);
    }
}

// A data folder holding only a scene file (or none); the registries stay the show's.
using BadSceneFileGLTest = SceneInputGLTest;

TEST_F(BadSceneFileGLTest, FailsWithOneLineNamingWhatTheSceneFileLacks)
{
    std::vector<std::string> lines;
    {
        std::ifstream in(std::filesystem::path(LYN_BUILD_DIR) / "data" / "scenes" / intro::sceneFile);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    // Up to (not including) the line that adds item `items`.
    auto firstItems = [&](int items) {
        std::string text;
        int added = 0;
        for (const std::string& line : lines) {
            if (line.rfind("Add", 0) == 0 || line.rfind("LoadObjectLayer", 0) == 0)
                if (added++ == items)
                    break;
            text += line + "\n";
        }
        return text;
    };
    struct Case {
        const char* what;
        std::string contents; // none: no file
        std::string named;
    };
    const Case cases[] = {
        {"no file", "", "cannot read the scene file data/scenes/intro.lws"},
        {"no capture camera", firstItems(intro::itemCount - 1), "has 84 items; the scene needs 85"},
        {"ten words short", firstItems(intro::wordItems.first), "items; the scene needs 85"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder() / "data" / "scenes" / intro::sceneFile);
        if (!c.contents.empty())
            std::ofstream(folder() / "data" / "scenes" / intro::sceneFile) << c.contents;
        Ref<Intro> intro(new Intro);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(intro->init());
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_EQ(messages.rfind("lyngsprett: Intro: ", 0), 0u) << messages;
        EXPECT_NE(messages.find(c.named), std::string::npos) << messages;
    }
}

} // namespace
