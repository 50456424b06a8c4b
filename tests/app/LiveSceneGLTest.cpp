// Live authoring of scene files on a real headless context, with the show's resources:
// Diruv plays on the Timeline from a copy of its scene file in a scratch data folder that
// the authoring mode watches. A saved file rebuilds the scene, which shows the new camera
// at the same beat; a file that does not load keeps the old scene playing and says why,
// once, without marking the start-up failed.
#include "app/LiveAuthoring.h"
#include "content/show/Diruv.h"
#include "parts/Diruv.h"
#include "parts/Schedule.h"
#include "platform/StartupFailure.h"
#include "tests/assets/Fixtures.h"
#include "tests/support/GLContext.h"
#include "tests/support/ShowData.h"
#include "timeline/Timeline.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The camera's first key is where it stands at the scene's first beat.
constexpr float firstBeat = 368;

std::string readText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The scene file with the value of the camera's first key (its x at the first beat)
// moved by `dx`.
std::string withCameraMoved(const std::string& scene, float dx)
{
    const size_t key = scene.find("Key ", scene.find("AddCamera"));
    const size_t value = key + 4;
    const size_t end = scene.find(' ', value);
    return scene.substr(0, value) + std::to_string(std::stof(scene.substr(value, end - value)) + dx) + scene.substr(end);
}

class LiveSceneGLTest : public ShowSceneGLTest {
protected:
    void SetUp() override
    {
        ShowSceneGLTest::SetUp();
        shown = readText(fs::path("data/scenes") / diruv::sceneFile);
        fs::create_directories(data() / "shaders");
        fs::create_directories(data() / "scenes");
        writeText(sceneCopy(), shown);

        const ScheduledPart& scene = *sceneReading(diruv::sceneFile);
        Timeline::instance().add(scene.make(), scene.beats.start, scene.beats.end);
        ASSERT_TRUE(Timeline::instance().initAll());
        authoring = std::make_unique<LiveAuthoring>(data().string(), 0ms);
        ASSERT_TRUE(authoring->watching()) << authoring->error();
    }

    void TearDown() override
    {
        authoring.reset();
        Timeline::destroyInstance();
        ShowSceneGLTest::TearDown();
    }

    fs::path data() const { return fs::path(folder.path()) / "data"; }
    std::string sceneCopy() const { return (data() / "scenes" / diruv::sceneFile).string(); }
    Part* playing() const { return Timeline::instance().entries().front().part.get(); }

    // Lets the watcher run as a frame would, well after the quiet period; returns what it
    // printed.
    std::string settle()
    {
        testing::internal::CaptureStderr();
        authoring->update(*ShowDataEnvironment::device, LiveAuthoring::Clock::now() + 1s);
        return testing::internal::GetCapturedStderr();
    }
    std::string status() const { return authoring->statusLine(LiveAuthoring::Clock::now() + 1s); }

    // Where the playing scene's camera stands after a frame of the show at the beat.
    Vec3 cameraAt(float beat)
    {
        ShowDataEnvironment::device->reset();
        EXPECT_TRUE(Timeline::instance().renderAt(ShowDataEnvironment::device, beat));
        return static_cast<DeferredScene*>(playing())->camera()->transform.position;
    }

    ScratchFolder folder;
    std::string shown; // the scene file the show was built from
    std::unique_ptr<LiveAuthoring> authoring;
};

} // namespace

TEST_F(LiveSceneGLTest, ASavedSceneFileRebuildsTheSceneWithItsNewCameraAtTheSameBeat)
{
    const Vec3 before = cameraAt(firstBeat);
    const Part* old = playing();

    writeText(sceneCopy(), withCameraMoved(shown, 6));
    EXPECT_EQ(settle(), "");
    EXPECT_EQ(status(), "reloaded diruv.lws");
    EXPECT_NE(playing(), old) << "a new Diruv";
    EXPECT_EQ(Timeline::instance().entries().front().start, diruvRange.start);
    const Vec3 after = cameraAt(firstBeat);
    EXPECT_NEAR(after.x, before.x + 6, 1e-4f);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.z, before.z);
    EXPECT_GT(meanWindowBrightness(), 1) << "the new scene draws";
}

TEST_F(LiveSceneGLTest, ASceneFileThatDoesNotLoadKeepsTheOldScenePlaying)
{
    const Vec3 before = cameraAt(firstBeat);
    const Part* old = playing();
    const struct {
        const char* what;
        std::function<void()> damage;
        std::string refusal; // how the shown line starts; empty: waited for quietly
    } cases[] = {
        {"deleted", [this] { fs::remove(sceneCopy()); }, ""},
        {"emptied", [this] { writeText(sceneCopy(), ""); }, ""},
        {"cut after ten items", [this] { writeShortSceneFile(diruv::sceneFile, folder.path(), 10); },
         "refused diruv.lws: Diruv: " + sceneCopy() + " has "},
        {"cut in its first line", [this] { writeText(sceneCopy(), shown.substr(0, 2)); },
         "refused diruv.lws: Diruv: cannot read the scene file " + sceneCopy()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        const std::string printed = settle();
        EXPECT_EQ(status().empty(), c.refusal.empty()) << status();
        EXPECT_EQ(status().rfind(c.refusal, 0), 0u) << status();
        EXPECT_EQ(printed, c.refusal.empty() ? "" : "lyngsprett: " + status() + "\n") << "the whole reason, once";
        EXPECT_EQ(settle(), "");
        EXPECT_EQ(playing(), old);
        const Vec3 after = cameraAt(firstBeat);
        EXPECT_FLOAT_EQ(after.x, before.x);
        EXPECT_GT(meanWindowBrightness(), 1) << "the old scene still draws";
    }
    EXPECT_FALSE(startupFailed()) << "a refused rebuild is no failed start-up";

    // A finished copy renamed over the file is a save like any other.
    writeText(sceneCopy() + ".new", withCameraMoved(shown, 6));
    fs::rename(sceneCopy() + ".new", sceneCopy());
    settle();
    EXPECT_EQ(status(), "reloaded diruv.lws");
    EXPECT_NEAR(cameraAt(firstBeat).x, before.x + 6, 1e-4f);
}
