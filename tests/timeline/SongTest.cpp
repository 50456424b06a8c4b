// The music clock on a ramp track (every frame carries its index): the beat formula,
// seeking, pausing and looping, with the loops rendered offline through the mixer.
#include "tests/platform/RampTrack.h"
#include "tests/support/WaitFor.h"
#include "timeline/Song.h"
#include "timeline/SoundDevice.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// In beats per millisecond, 140 / 60000, so a latency in milliseconds times this is a latency in
// beats.
constexpr float beatRate = 0.0023333333f; // 140 beats per minute
// One beat lasts 60 / 140 of a second, which is 18900 frames at 44100 frames per second.
constexpr uint64_t framesPerBeat = 18900;

// The product is cut to a whole frame before it is scaled to bytes, so the result falls on a frame
// boundary. At 4 bytes a frame, beatBytes(3) is 56700 frames or 226800 bytes.
constexpr uint64_t beatBytes(double beats)
{
    return uint64_t(beats * framesPerBeat) * AudioStream::bytesPerFrame;
}

std::vector<int64_t> countUp(int64_t from, size_t count)
{
    std::vector<int64_t> frames(count);
    std::iota(frames.begin(), frames.end(), from);
    return frames;
}

// A song on a device that was never opened: latency 0, mixed only when a test renders.
struct SongClock : testing::Test {
    // Declared before song so that it is destroyed after it.
    Ref<SoundDevice> device{new SoundDevice};
    Ref<Song> song;

    SongClock()
    {
        song = Song::fromTrack(rampTrack(20 * framesPerBeat), *device);
        song->setTempo(beatRate);
    }

    // Renders in device-sized pieces, as the device would ask for them.
    std::vector<int64_t> render(size_t frames)
    {
        // Two samples per frame, which is also why the write offset below is done * 2. A request
        // for 2500 frames goes out as 1024, 1024 and 452.
        std::vector<int16_t> out(frames * 2);
        for (size_t done = 0; done < frames; done += 1024)
            device->output().render(out.data() + done * 2, uint32_t(std::min<size_t>(1024, frames - done)));
        return rampFrames(out);
    }
    uint64_t position() { return song->stream().position(); }
    bool playing() { return song->stream().playing(); }
};

} // namespace

TEST_F(SongClock, BeatIsThePositionInBeats)
{
    song->stream().setPosition(beatBytes(3));
    EXPECT_FLOAT_EQ(song->update(), 3.0f);
    EXPECT_FLOAT_EQ(song->beat(), 3.0f);
    song->setTempo(beatRate * 2);
    // A tempo change resets the stored beat to 0 until the next update, which works it out from
    // the unmoved position: 3 beats at the old rate are 6 at double the rate.
    EXPECT_EQ(song->beat(), 0.0f);
    EXPECT_FLOAT_EQ(song->update(), 6.0f);
}

TEST(SongOnADevice, BeatIsNegativeForTheLatencyAfterPlay)
{
    Ref<SoundDevice> device(new SoundDevice);
    ASSERT_TRUE(device->open());
    ASSERT_TRUE(device->isStarted());
    const uint32_t latency = device->latencyMilliseconds();
    // With no latency the beat could not be negative after play, and the checks below would have
    // nothing to show.
    ASSERT_GT(latency, 0u);
    Ref<Song> song = Song::fromTrack(rampTrack(10 * framesPerBeat), *device);
    song->setTempo(beatRate);

    // The position less the latency, in beats.
    song->stream().setPosition(beatBytes(2));
    EXPECT_NEAR(song->update(), 2.0f - latency * beatRate, 1e-5);

    song->play();
    // Playing starts over from the beginning, not from beat 2. The device may already have taken
    // some frames by now, so the first beat is held between bounds: at a latency of 100 ms it
    // would lie from about -0.233 up to, but not including, 0.
    const float start = song->update();
    EXPECT_LT(start, 0.0f);
    EXPECT_GE(start, -(latency * beatRate) - 1e-6f);
    // Once the device has played the latency's worth, the beat is heard and counts up.
    EXPECT_TRUE(waitFor([&] { return song->update() > 0.0f; })) << "the beat stayed at " << song->beat();
}

TEST_F(SongClock, SeekWhilePausedMovesTheResumePoint)
{
    song->play();
    render(1000);
    song->togglePause();
    EXPECT_FALSE(playing());
    // Positions are in bytes: 1000 rendered frames of 4 bytes each.
    EXPECT_EQ(song->resumePosition(), 1000u * 4);

    song->seek(3);
    EXPECT_EQ(song->resumePosition(), beatBytes(3));
    EXPECT_EQ(position(), beatBytes(3));
    // Rendering while paused must not move the stream; the frames after the resume still begin at
    // 3 * 18900 = 56700.
    render(100);
    EXPECT_FALSE(playing());

    song->togglePause();
    EXPECT_TRUE(playing());
    // Zero stands for no recorded resume point, so a resume has to clear it.
    EXPECT_EQ(song->resumePosition(), 0u);
    EXPECT_EQ(render(4), countUp(3 * framesPerBeat, 4));
}

TEST_F(SongClock, ToggleAfterASeekWhilePlayingPlaysOnFromTheTarget)
{
    song->play();
    render(100);
    song->seek(2);
    // A seek records its target as the resume point even while playing. The toggle chooses between
    // pausing and resuming by that value, not by whether the stream is playing.
    EXPECT_EQ(song->resumePosition(), beatBytes(2));
    EXPECT_EQ(render(50), countUp(2 * framesPerBeat, 50));

    song->togglePause(); // takes the resume branch: back to the target, still playing
    EXPECT_TRUE(playing());
    EXPECT_EQ(song->resumePosition(), 0u);
    EXPECT_EQ(render(2), countUp(2 * framesPerBeat, 2));

    song->togglePause(); // only now a pause
    EXPECT_FALSE(playing());
    // Two frames were rendered since the jump back to beat 2, hence the extra 2 * 4 bytes.
    EXPECT_EQ(song->resumePosition(), beatBytes(2) + 2 * 4);
}

TEST_F(SongClock, ALoopAppliedWhilePausedMovesThereStaysStoppedAndForgetsThePause)
{
    song->play();
    render(500);
    song->togglePause();
    song->setLoop(1, 2);
    EXPECT_EQ(position(), beatBytes(1));
    EXPECT_FALSE(playing());
    // Setting the loop has cleared the resume point, so the next toggle takes the pause branch
    // although nothing is playing.
    EXPECT_EQ(song->resumePosition(), 0u);

    song->togglePause(); // records the position; the stream stays stopped
    EXPECT_FALSE(playing());
    EXPECT_EQ(song->resumePosition(), beatBytes(1));

    song->togglePause(); // resumes
    EXPECT_TRUE(playing());
    EXPECT_EQ(render(3), countUp(framesPerBeat, 3));
}

// A resume position of 0 also means that none is recorded, so a pause at the very start cannot be
// told from no pause, and the next toggle pauses once more.
TEST_F(SongClock, APauseAtPositionZeroIsNotRemembered)
{
    song->play();
    song->togglePause();
    EXPECT_FALSE(playing());
    EXPECT_EQ(song->resumePosition(), 0u);
    song->togglePause(); // pauses again instead of resuming
    EXPECT_FALSE(playing());
    EXPECT_EQ(song->resumePosition(), 0u);
    // Silence reads as index 0 in every frame; a playing stream would have given 0, 1, 2.
    EXPECT_EQ(render(3), std::vector<int64_t>(3, 0));
}

TEST_F(SongClock, ALoopWrapsOnItsEndFrameWithoutGapOrRepeat)
{
    song->play();
    render(10);
    song->setLoop(4, 6);
    EXPECT_EQ(song->loopStart(), beatBytes(4));
    EXPECT_EQ(song->loopEnd(), beatBytes(6));
    // The loop is 37800 frames long, from 75600 to 113399. Two full passes and 100 frames more
    // cross the seam twice, and 113399 must be followed directly by 75600.
    const std::vector<int64_t> played = render(2 * framesPerBeat * 2 + 100);
    std::vector<int64_t> expected = countUp(4 * framesPerBeat, 2 * framesPerBeat);
    const std::vector<int64_t> again = expected;
    expected.insert(expected.end(), again.begin(), again.end());
    const std::vector<int64_t> third = countUp(4 * framesPerBeat, 100);
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(played, expected);
}

TEST_F(SongClock, ANewLoopReplacesTheOldOne)
{
    song->play();
    song->setLoop(1, 3);
    song->setLoop(2, 5);
    // The old end (beat 3) passes without a jump.
    EXPECT_EQ(render(3 * framesPerBeat + 10), [] {
        std::vector<int64_t> frames = countUp(2 * framesPerBeat, 3 * framesPerBeat);
        const std::vector<int64_t> wrapped = countUp(2 * framesPerBeat, 10);
        frames.insert(frames.end(), wrapped.begin(), wrapped.end());
        return frames;
    }());
}

TEST_F(SongClock, LoopEndsAreClampedToTheMusic)
{
    struct Case {
        const char* name;
        float start, end;
        uint64_t loopStart, loopEnd;
    };
    const uint64_t length = beatBytes(20);
    const Case cases[] = {
        {"start beyond the length loops from the beginning", 25, 5, 0, beatBytes(5)},
        {"end beyond the length ends at the music's end", 8, 50, beatBytes(8), length},
        {"a negative start starts at 0", -3, 2, 0, beatBytes(2)},
        {"the authoring release widens to the whole music", 0, 632, 0, length},
    };
    // All cases share one song, so each call also has to replace the loop and the position the
    // previous case left behind.
    for (const Case& c : cases) {
        song->setLoop(c.start, c.end);
        EXPECT_EQ(song->loopStart(), c.loopStart) << c.name;
        EXPECT_EQ(song->loopEnd(), c.loopEnd) << c.name;
        EXPECT_EQ(position(), c.loopStart) << c.name;
    }
}

TEST_F(SongClock, ALoopEndingAtTheMusicsEndWrapsThere)
{
    song->play();
    song->setLoop(8, 50);
    // 0.001 beat is 18.9 frames, so the end of the music falls inside the 30 frames rendered
    // below.
    song->seek(20 - 0.001f);
    const int64_t last = 20 * framesPerBeat - 1;
    const std::vector<int64_t> played = render(30);
    // The seam is worked out from the first frame actually played, since the seek's float rounding
    // may shift it by a frame. If that frame is 377981, 19 frames remain up to 377999 and the
    // other 11 start at 8 * 18900 = 151200.
    const int64_t before = last - played.front() + 1;
    // Both bounds must hold before the vector is split at the seam: at least one frame on each
    // side, and iterators within range.
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 30);
    EXPECT_EQ(std::vector<int64_t>(played.begin(), played.begin() + before), countUp(played.front(), size_t(before)));
    EXPECT_EQ(std::vector<int64_t>(played.begin() + before, played.end()), countUp(8 * framesPerBeat, size_t(30 - before)));
}

TEST(SongLoad, AMissingFileGivesNoSongAndAReason)
{
    Ref<SoundDevice> device(new SoundDevice);
    std::string error;
    EXPECT_FALSE(Song::load(testing::TempDir() + "no-such-music.mp3", *device, &error));
    EXPECT_FALSE(error.empty());
}
