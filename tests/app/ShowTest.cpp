// The show on its music clock, in a headless window with SDL's dummy audio driver: it ends
// after the last beat, the authoring keys pause and loop it, and a missing music file stops
// the start-up with a message that names it.
#include "app/Authoring.h"
#include "app/Lyngsprett.h"
#include "platform/KeyCodes.h"
#include "platform/StartupFailure.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct KeyPress {
    double atSeconds;
    int32_t key;
    int32_t repeat = 1;
};

// The show without its setup dialog, pressing keys at given times after its first frame.
class ScriptedShow : public Lyngsprett {
public:
    explicit ScriptedShow(std::vector<KeyPress> script, ShowOptions options = {})
        : Lyngsprett(std::move(options)), script(std::move(script))
    {
    }

    bool configure() override
    {
        settings.title = "show test";
        settings.width = 320;
        settings.height = 200;
        settings.fullscreen = false;
        return true;
    }

    float readBeat() override
    {
        const float beat = Lyngsprett::readBeat();
        if (frames == 0)
            firstBeat = beat;
        return beat;
    }

    void onFrame() override
    {
        Lyngsprett::onFrame();
        if (frames++ == 0)
            start = Clock::now();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        while (next < script.size() && seconds >= script[next].atSeconds) {
            const KeyPress& press = script[next++];
            if (press.key == KeyCode::Escape)
                onKeyUp(press.key, press.repeat);
            else
                onKeyDown(press.key, press.repeat);
        }
        if (seconds > 60) { // a show that never ends fails the test, not the suite
            timedOut = true;
            requestQuit();
        }
    }

    std::vector<KeyPress> script;
    size_t next = 0;
    int frames = 0;
    Clock::time_point start;
    double seconds = 0;
    float firstBeat = 0;
    bool timedOut = false;
};

// Runs the show in a folder of its own whose data folder holds what the build wrote there.
// A build without the read-out font yet gets a stand-in monospaced font.
class Show : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string root = testing::TempDir() + "show-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string data = root + "/data";
        // A folder left by an earlier run could hold files this build no longer writes.
        std::filesystem::remove_all(root);
        mkdir(root.c_str(), 0755);
        mkdir(data.c_str(), 0755);
        const std::string built = std::string(SHOW_BUILD_DIR) + "/data";
        for (const auto& entry : std::filesystem::directory_iterator(built))
            link(entry.path().string(), data + "/" + entry.path().filename().string());
        if (!std::filesystem::exists(data + "/fonts/consola.ttf")) {
            mkdir((data + "/fonts").c_str(), 0755);
            link("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", data + "/fonts/consola.ttf");
        }
        ASSERT_EQ(chdir(root.c_str()), 0);
    }

private:
    static void link(const std::string& target, const std::string& name)
    {
        std::error_code ignored;
        std::filesystem::create_symlink(target, name, ignored);
    }
};

} // namespace

TEST_F(Show, EndsAfterTheLastBeatOfTheMusic)
{
    // Two beats before the end: about 0.86 s of music remain, and the show must play them
    // and then stop by itself (how soon depends on the machine's load, so it is not timed).
    ScriptedShow show({{0, KeyCode::PageUp, 558}});
    EXPECT_TRUE(show.run());
    EXPECT_FALSE(show.timedOut);
    EXPECT_GT(show.seconds, 0.7);
}

TEST_F(Show, StartedFromABeatTheMusicAndTheShowBeginThere)
{
    // --from 368: the first frame is drawn in Diruv, less the output's latency.
    ShowOptions options;
    options.from = 368;
    ScriptedShow show({{0.5, KeyCode::Escape}}, options);
    EXPECT_TRUE(show.run());
    EXPECT_GE(show.firstBeat, 367.5f);
    EXPECT_LT(show.firstBeat, 369.0f);
}

TEST_F(Show, SpacePausesTheShowAndResumesIt)
{
    ScriptedShow show({
        {0, KeyCode::PageUp, 558},
        {0.1, KeyCode::Space}, // right after a seek this plays on from the seek target
        {0.2, KeyCode::Space}, // the pause
        {1.5, KeyCode::Space}, // resumes
    });
    EXPECT_TRUE(show.run());
    EXPECT_FALSE(show.timedOut);
    EXPECT_GT(show.seconds, 2.0);
}

TEST_F(Show, ALoopMarkedWithTheKeysKeepsTheShowRunning)
{
    // Marks a loop end first and its start three beats earlier, loops it, and leaves with
    // Escape after several rounds; without the loop the show would end after three seconds.
    ScriptedShow show({
        {0, KeyCode::PageUp, 556},
        {0.05, '2'},
        {0.1, KeyCode::PageDown, 3},
        {0.15, '1'},
        {0.2, 'L'},
        {4.0, KeyCode::Escape},
    });
    EXPECT_TRUE(show.run());
    EXPECT_FALSE(show.timedOut);
    EXPECT_GE(show.seconds, 4.0);
}

namespace {

// A key as the window system queues it: pressed, then released.
void queueKeyStroke(SDL_Keycode key)
{
    for (const uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

// The show through its own loop: keys queued in the window system's queue from the end of
// given frames, as if pressed while the frame was being drawn.
class QueuedKeysShow : public Lyngsprett {
public:
    QueuedKeysShow(std::vector<std::pair<int, std::vector<SDL_Keycode>>> script, ShowOptions options)
        : Lyngsprett(std::move(options)), script(std::move(script))
    {
    }

    bool configure() override
    {
        settings.title = "queued keys test";
        settings.width = 160;
        settings.height = 90;
        return true;
    }
    float readBeat() override { return lastBeat = Lyngsprett::readBeat(); }
    void onFrame() override
    {
        Lyngsprett::onFrame();
        ++frames;
        for (const auto& [frame, keys] : script)
            if (frame == frames) {
                queuedAtFrame = frames;
                beatWhenQueued = lastBeat;
                for (SDL_Keycode key : keys)
                    queueKeyStroke(key);
            }
        if (frames > 300) { // a quit that never comes fails the test, not the suite
            hung = true;
            requestQuit();
        }
    }
    // Each key's seek target (where the music resumes), in the order the keys were taken.
    void onKeyDown(int32_t key, int32_t repeat) override
    {
        Lyngsprett::onKeyDown(key, repeat);
        targets.push_back(float(AudioStream::bytesToSeconds(music()->resumePosition()) * 1000.0
                                * double(music()->beatRate())));
    }

    std::vector<std::pair<int, std::vector<SDL_Keycode>>> script;
    int frames = 0;
    int queuedAtFrame = 0;
    std::vector<float> targets;
    float lastBeat = 0;
    float beatWhenQueued = 0;
    bool hung = false;
};

} // namespace

TEST_F(Show, AKeyBurstIsTakenBeforeTheNextFrameAndEscapeEndsTheShowThere)
{
    // 300 page-key strokes (three up, two down, a whole beat each: 60 beats on, never
    // below the start), then Escape, all queued during one frame. Every stroke is taken
    // and the show ends before drawing another frame, with the music where the keys say:
    // 59 beats on from where the first stroke put it.
    std::vector<SDL_Keycode> burst;
    for (int i = 0; i < 300; ++i)
        burst.push_back(i % 5 < 3 ? SDLK_PAGEUP : SDLK_PAGEDOWN);
    burst.push_back(SDLK_ESCAPE);
    const struct {
        const char* name;
        std::vector<SDL_Keycode> before; // queued at frame 2, the burst at frame 4
    } cases[] = {
        {"playing", {}},
        // After the --from seek the first space plays on from there; the second pauses.
        {"paused", {SDLK_SPACE, SDLK_SPACE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowOptions options;
        options.from = 200;
        QueuedKeysShow show({{2, c.before}, {4, burst}}, options);
        EXPECT_TRUE(show.run());
        EXPECT_FALSE(show.hung);
        EXPECT_EQ(show.queuedAtFrame, 4);
        EXPECT_EQ(show.frames, 4);
        ASSERT_EQ(show.targets.size(), c.before.size() + burst.size());
        // The first stroke goes on from where the music is heard: paused, the beat of the
        // frame; playing, a little later.
        const float first = show.targets[c.before.size()];
        if (c.before.empty())
            EXPECT_GE(first, seekBase(show.beatWhenQueued) + 1);
        else
            EXPECT_FLOAT_EQ(first, seekBase(show.beatWhenQueued) + 1);
        EXPECT_NEAR(show.targets.back(), first + 59, 0.001f);
    }
}

TEST(ShowStartup, AMissingMusicFileIsNamed)
{
    const std::string empty = testing::TempDir() + "no-data";
    mkdir(empty.c_str(), 0755);
    ASSERT_EQ(chdir(empty.c_str()), 0);
    ScriptedShow show({});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(show.run());
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("data/music/Haustdans-Tone_Smed.mp3"), std::string::npos) << message;
    EXPECT_TRUE(startupFailed());
    EXPECT_EQ(show.frames, 0);
}
