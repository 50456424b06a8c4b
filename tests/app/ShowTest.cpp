// The show on its music clock, in a headless window with SDL's dummy audio driver: it ends
// after the last beat, the authoring keys pause and loop it, and a missing music file stops
// the start-up with a message that names it.
#include "app/Authoring.h"
#include "app/Lyngsprett.h"
#include "platform/KeyCodes.h"
#include "platform/StartupFailure.h"
#include "tests/support/WaitFor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Seek targets, loop marks and a resumed pause come back from the music through whole
// sample frames, so a beat set or held may read a fraction of a frame below it.
constexpr float sampleFrameSlack = 0.001f;

struct KeyPress {
    int frame; // pressed once this frame is drawn; the first frame is 1
    int32_t key;
    int32_t repeat = 1;
};

// The show without its setup dialog, pressing keys after given frames and leaving with
// Escape once `leaveWhen` holds. Each frame's beat is kept.
class ScriptedShow : public Lyngsprett {
public:
    using Condition = std::function<bool(const ScriptedShow&)>;

    explicit ScriptedShow(std::vector<KeyPress> script, ShowOptions options = {}, Condition leaveWhen = {})
        : Lyngsprett(std::move(options)), script(std::move(script)), leaveWhen(std::move(leaveWhen))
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
        beats.push_back(Lyngsprett::readBeat());
        return beats.back();
    }

    void onFrame() override
    {
        if (frames == 0)
            guard.emplace(std::chrono::minutes(3));
        Lyngsprett::onFrame();
        ++frames;
        for (const KeyPress& press : script)
            if (press.frame == frames)
                press.key == KeyCode::Escape ? onKeyUp(press.key, press.repeat) : onKeyDown(press.key, press.repeat);
        loop = {bytesToBeat(music()->loopStart()), bytesToBeat(music()->loopEnd())};
        if (leaveWhen && leaveWhen(*this))
            onKeyUp(KeyCode::Escape, 1);
        // A show that never ends fails the test, not the suite.
        if (guard->expired()) {
            timedOut = true;
            requestQuit();
        }
    }

    std::vector<KeyPress> script;
    Condition leaveWhen;
    int frames = 0;
    std::vector<float> beats; // of each frame, the first at [0]
    BeatRange loop{};         // the song's loop after the last frame
    bool timedOut = false;

private:
    float bytesToBeat(uint64_t bytes) const
    {
        return float(AudioStream::bytesToSeconds(bytes) * 1000.0 * double(music()->beatRate()));
    }

    std::optional<HangGuard> guard; // from the first frame on
};

// How often the beat fell back from one frame to the next after the given frame.
int wrapsAfter(const ScriptedShow& show, int frame)
{
    int wraps = 0;
    for (size_t i = size_t(frame) + 1; i < show.beats.size(); ++i)
        wraps += show.beats[i] < show.beats[i - 1] ? 1 : 0;
    return wraps;
}

ShowOptions startingAt(float beat)
{
    ShowOptions options;
    options.from = beat;
    return options;
}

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
    // Two beats before the end: the show must play them and then stop by itself.
    ScriptedShow show({}, startingAt(showLength - 2));
    EXPECT_TRUE(show.run());
    EXPECT_FALSE(show.timedOut);
    ASSERT_FALSE(show.beats.empty());
    EXPECT_LT(show.beats.front(), showLength - 1);
    EXPECT_GE(show.beats.back(), showLength);
}

TEST_F(Show, StartedFromABeatTheMusicAndTheShowBeginThere)
{
    // --from 368: the first frame is drawn in Diruv, less the output's latency.
    ScriptedShow show({{2, KeyCode::Escape}}, startingAt(368));
    EXPECT_TRUE(show.run());
    ASSERT_FALSE(show.beats.empty());
    EXPECT_GE(show.beats.front(), 367.5f);
    EXPECT_LT(show.beats.front(), 369.0f);
}

TEST_F(Show, SpacePausesTheShowAndResumesIt)
{
    // Paused after frame 2 for 40 frames; once resumed the beat moves on from the pause,
    // and the show is left when it has moved half a beat.
    constexpr int pausedAfter = 2, resumedAfter = 42;
    ScriptedShow show(
        {
            {1, KeyCode::Space}, // right after a seek this plays on from the seek target
            {pausedAfter, KeyCode::Space},
            {resumedAfter, KeyCode::Space},
        },
        startingAt(200), [](const ScriptedShow& s) { return s.frames > resumedAfter && s.beats.back() > s.beats[resumedAfter - 1] + 0.5f; });
    EXPECT_TRUE(show.run());
    EXPECT_FALSE(show.timedOut);
    ASSERT_GT(show.beats.size(), size_t(resumedAfter + 1));
    const float paused = show.beats[pausedAfter];
    for (int frame = pausedAfter + 1; frame < resumedAfter; ++frame)
        EXPECT_EQ(show.beats[frame], paused) << "frame " << frame + 1;
    EXPECT_GE(show.beats[resumedAfter], paused - sampleFrameSlack);
    EXPECT_LT(show.beats[resumedAfter], paused + 4) << "resumed elsewhere than the pause";
}

TEST_F(Show, ALoopMarkedWithTheKeysKeepsTheShowRunning)
{
    // Marks a loop end, then its start three beats earlier, loops it, all after one frame
    // (a first frame may take seconds), and leaves after two rounds. Without the loop the
    // beat would never fall back.
    constexpr int loopedAfter = 1;
    ScriptedShow show(
        {
            {loopedAfter, '2'},
            {loopedAfter, KeyCode::PageDown, 3},
            {loopedAfter, '1'},
            {loopedAfter, 'L'},
        },
        startingAt(200), [](const ScriptedShow& s) { return wrapsAfter(s, loopedAfter) >= 2; });
    EXPECT_TRUE(show.run());
    EXPECT_FALSE(show.timedOut);
    EXPECT_EQ(wrapsAfter(show, loopedAfter), 2);
    // The end is the beat heard, rounded down; the start three beats before where the seek
    // took the music, less the latency, rounded down: three or four beats.
    const BeatRange loop = show.loop;
    EXPECT_GE(loop.end - loop.start, 3.0f - sampleFrameSlack);
    EXPECT_LE(loop.end - loop.start, 4.0f + sampleFrameSlack);
    for (size_t frame = loopedAfter; frame < show.beats.size(); ++frame) {
        EXPECT_GE(show.beats[frame], loop.start - 0.5f) << "frame " << frame + 1;
        EXPECT_LT(show.beats[frame], loop.end) << "frame " << frame + 1;
    }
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
        // frame; playing, the same or later (a starved audio thread may not have moved).
        const float first = show.targets[c.before.size()];
        if (c.before.empty())
            EXPECT_GE(first, seekBase(show.beatWhenQueued) + 1 - sampleFrameSlack);
        else
            EXPECT_FLOAT_EQ(first, seekBase(show.beatWhenQueued) + 1);
        EXPECT_NEAR(show.targets.back(), first + 59, sampleFrameSlack);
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
