// Playback state and the mixer, rendered offline through an output that has no device:
// every frame that leaves the mixer is checked against the stream frame it should be.
#include "platform/AudioOutput.h"
#include "platform/AudioStream.h"
#include "tests/platform/RampTrack.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Stream positions are byte counts while the tests reason in frames; this converts between the
// two. It is constexpr and works in 64 bits, so even 2^40 frames do not overflow.
constexpr uint64_t bytes(uint64_t frames)
{
    return frames * AudioStream::bytesPerFrame;
}

// The frame numbers a gapless stretch must give: countUp(100, 4) is 100, 101, 102, 103.
std::vector<int64_t> countUp(int64_t from, size_t count)
{
    std::vector<int64_t> frames(count);
    std::iota(frames.begin(), frames.end(), from);
    return frames;
}

// The first list is taken by value because it is extended in place and returned.
std::vector<int64_t> joined(std::vector<int64_t> a, const std::vector<int64_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The output is never opened, so nothing mixes except when a test calls render() itself. Member
// order matters: the stream is declared last and so destroyed first, while the output it is
// attached to still exists.
struct Offline : testing::Test {
    AudioOutput output;
    AudioStream stream{rampTrack(1000)};

    Offline() { output.attach(stream); }

    // Renders one mix and turns the samples, two per frame, back into the track's frame numbers.
    // Silence reads as 0, and so does frame 0 of the track, so expected zeros can mean either.
    std::vector<int64_t> render(uint32_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        output.render(out.data(), frames);
        return rampFrames(out);
    }
};

// The clock tests drive: a hand-over at a made-up time, and positions read at times
// after it.
constexpr int64_t handedAt = 5000000000;

// The stream's clock counts in nanoseconds.
constexpr int64_t milliseconds(int64_t count)
{
    return count * 1000000;
}

} // namespace

TEST(AudioStreamConversions, BytesAndSeconds)
{
    EXPECT_EQ(AudioStream::secondsToBytes(1.0), bytes(44100));
    // Times before the start clamp to 0 instead of wrapping round in the unsigned result.
    EXPECT_EQ(AudioStream::secondsToBytes(-1.0), 0u);
    // To the nearest frame, so a time computed in single precision finds its frame.
    EXPECT_EQ(AudioStream::secondsToBytes(float(4 / 2.3333333)), bytes(75600));
    EXPECT_DOUBLE_EQ(AudioStream::bytesToSeconds(bytes(22050)), 0.5);
    // An infinite time must become a huge position, not a small or wrapped one that a stream could
    // reach.
    EXPECT_GT(AudioStream::secondsToBytes(1.0 / 0.0), bytes(uint64_t(1) << 40));
}

TEST_F(Offline, StoppedStreamRendersSilenceAndKeepsItsPosition)
{
    ASSERT_TRUE(stream.setPosition(bytes(100)));
    EXPECT_EQ(render(50), std::vector<int64_t>(50, 0));
    EXPECT_EQ(stream.position(), bytes(100));
}

TEST_F(Offline, PlaysFromThePositionAndRestarts)
{
    stream.setPosition(bytes(100));
    stream.play(false);
    EXPECT_EQ(render(4), countUp(100, 4));
    EXPECT_EQ(stream.position(), bytes(104));
    stream.play(false); // already playing: carries on
    EXPECT_EQ(render(2), countUp(104, 2));
    // Only play(true) goes back to frame 0; play(false) above went on from 104.
    stream.play(true);
    EXPECT_EQ(render(3), countUp(0, 3));
}

TEST_F(Offline, StopKeepsThePlayedPositionForResuming)
{
    stream.play(true);
    render(10);
    stream.stop();
    EXPECT_FALSE(stream.playing());
    EXPECT_EQ(stream.position(), bytes(10));
    stream.play(false);
    EXPECT_EQ(render(2), countUp(10, 2));
}

TEST_F(Offline, PositionsBeyondTheLengthAreRefused)
{
    stream.setPosition(bytes(7));
    // The track has 1000 frames: 1001 is refused and leaves the old position alone, while 1000,
    // the end itself, is still allowed.
    EXPECT_FALSE(stream.setPosition(bytes(1001)));
    EXPECT_EQ(stream.position(), bytes(7));
    EXPECT_TRUE(stream.setPosition(bytes(1000)));
    // Positions inside a frame round down to it.
    EXPECT_TRUE(stream.setPosition(bytes(5) + 3));
    EXPECT_EQ(stream.position(), bytes(5));
}

TEST_F(Offline, WithoutTheLoopFlagTheEndIsFollowedBySilenceAndTheClockRunsOn)
{
    stream.setPosition(bytes(996));
    stream.play(false);
    // Four frames, 996 to 999, are left; the other four of the mix are silence. The position
    // counts those too and reaches 1004, beyond what setPosition() would accept.
    EXPECT_EQ(render(8), joined(countUp(996, 4), std::vector<int64_t>(4, 0)));
    EXPECT_EQ(stream.position(), bytes(1004));
    EXPECT_TRUE(stream.playing());
}

TEST_F(Offline, TheLoopFlagWrapsAtTheEndWithoutGap)
{
    stream.setLooping(true);
    stream.setPosition(bytes(997));
    stream.play(false);
    // The wrap falls inside a single mix: 997, 998, 999, then 0, 1, 2.
    EXPECT_EQ(render(6), joined(countUp(997, 3), countUp(0, 3)));
}

TEST_F(Offline, APositionSyncLoopsOnTheExactFrame)
{
    // The same wrap must come out whatever way the frames are split into mixes.
    for (uint32_t mixFrames : {1u, 7u, 64u, 256u}) {
        // Each mix size gets a new output and stream, so that no position or sync is left over
        // from the round before.
        AudioOutput out;
        AudioStream looped(rampTrack(1000));
        out.attach(looped);
        looped.addPositionSync(bytes(300), [](AudioStream& s, void*) { s.setPosition(bytes(200)); }, nullptr);
        looped.setPosition(bytes(250));
        looped.play(false);
        std::vector<int64_t> played;
        // Whole mixes are rendered until there are enough frames, which can overshoot: mixes of 7
        // end at 406 and mixes of 256 at 512. The surplus is cut off before comparing.
        while (played.size() < 400) {
            std::vector<int16_t> buffer(mixFrames * 2);
            out.render(buffer.data(), mixFrames);
            const std::vector<int64_t> frames = rampFrames(buffer);
            played.insert(played.end(), frames.begin(), frames.end());
        }
        played.resize(400);
        // 50 frames up to the sync at 300, three full rounds of 200 to 299, and 50 of a fourth
        // make 400. Frame 300 itself is never heard.
        const std::vector<int64_t> expected =
            joined(joined(joined(countUp(250, 50), countUp(200, 100)), countUp(200, 100)), joined(countUp(200, 100), countUp(200, 50)));
        EXPECT_EQ(played, expected) << "mixes of " << mixFrames;
    }
}

TEST_F(Offline, ASyncFiresOnlyWhenPlaybackReachesIt)
{
    int fired = 0;
    const uint32_t handle = stream.addPositionSync(bytes(10), [](AudioStream&, void* count) { ++*static_cast<int*>(count); }, &fired);
    stream.setPosition(bytes(10)); // a jump onto the position
    stream.play(false);
    render(20);
    // Playback began on frame 10 and did not arrive there by playing, so the sync stays quiet. The
    // restart from 0 below does run into it.
    EXPECT_EQ(fired, 0);
    stream.play(true);
    render(20);
    EXPECT_EQ(fired, 1);
    stream.removeSync(handle);
    stream.play(true);
    render(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(Offline, ASyncAtTheEndRunsBeforeTheLoopFlagWraps)
{
    stream.setLooping(true);
    stream.addPositionSync(bytes(1000), [](AudioStream& s, void*) { s.setPosition(bytes(500)); }, nullptr);
    stream.setPosition(bytes(998));
    stream.play(false);
    // The sync sits on the track's length, where the wrap is also due. Its jump wins, so 500 and
    // 501 follow 999; had the wrap come first, they would be 0 and 1.
    EXPECT_EQ(render(4), joined(countUp(998, 2), countUp(500, 2)));
}

TEST_F(Offline, AZeroLengthLoopPlaysThrough)
{
    // A sync that jumps onto its own frame must not hold the mixer there.
    stream.addPositionSync(bytes(10), [](AudioStream& s, void*) { s.setPosition(bytes(10)); }, nullptr);
    stream.play(true);
    EXPECT_EQ(render(20), countUp(0, 20));
}

TEST_F(Offline, ASyncMayStopItsStream)
{
    stream.addPositionSync(bytes(5), [](AudioStream& s, void*) { s.stop(); }, nullptr);
    stream.play(true);
    // The stop takes effect inside the mix: frames 0 to 4 are heard, the other three are silence,
    // and the position stays at 5 instead of running on as it does past the end.
    EXPECT_EQ(render(8), joined(countUp(0, 5), std::vector<int64_t>(3, 0)));
    EXPECT_FALSE(stream.playing());
    EXPECT_EQ(stream.position(), bytes(5));
}

TEST_F(Offline, StreamsAreSummedAndClipped)
{
    // Samples are interleaved left and right, so these four are two frames. The fixture's own
    // stream is attached as well but not playing, and adds nothing.
    AudioStream loud(PcmTrack::fromSamples({30000, -30000, 30000, -30000}));
    output.attach(loud);
    AudioStream quiet(PcmTrack::fromSamples({1000, 1000, 1000, 1000}));
    output.attach(quiet);
    loud.play(true);
    quiet.play(true);
    std::vector<int16_t> out(4);
    output.render(out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{31000, -29000, 31000, -29000}));
    AudioStream louder(PcmTrack::fromSamples({30000, -30000}));
    output.attach(louder);
    louder.play(true);
    // Both frames of this stream were used up by the mix above, so it must restart to be heard.
    // The quiet one has ended and adds silence, leaving 30000 + 30000 = 60000 and its negative,
    // which clip to the 16-bit limits.
    loud.play(true);
    output.render(out.data(), 1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

TEST(AudioStreamClock, PositionRunsOnFromTheHandedFramesAndStopsAtTheirEnd)
{
    AudioStream stream(rampTrack(100000));
    stream.setPosition(bytes(1000));
    stream.play(false);
    std::vector<int32_t> mixed(2048 * 2);
    // Mixing directly, without an output, lets the test choose the hand-over time that position()
    // later counts from.
    stream.mixInto(mixed.data(), 2048, handedAt);
    EXPECT_EQ(stream.handedEnd(), bytes(1000 + 2048));
    // At 44100 Hz, 10 ms are exactly 441 frames; the extra 10000 ns keep the cases off that edge,
    // where rounding could decide. The 2048 frames last about 46 ms, so after a second the
    // position rests at 3048.
    const struct {
        int64_t sinceHanded;
        uint64_t frame;
    } cases[] = {
        {-milliseconds(5), 1000},            // a clock read before the hand-over: not started yet
        {0, 1000},
        {milliseconds(10) + 10000, 1000 + 441}, // 441.441 frames played: whole frames only
        {milliseconds(40) + 10000, 1000 + 1764},
        {milliseconds(1000), 1000 + 2048},   // long after: waits at the end of what was handed
    };
    for (const auto& c : cases)
        EXPECT_EQ(stream.position(handedAt + c.sinceHanded), bytes(c.frame)) << c.sinceHanded << " ns after";
}

TEST(AudioStreamClock, AJumpInsideAMixIsFollowedByThePosition)
{
    AudioStream stream(rampTrack(100000));
    stream.addPositionSync(bytes(600), [](AudioStream& s, void*) { s.setPosition(bytes(10000)); }, nullptr);
    stream.setPosition(bytes(500));
    stream.play(false);
    std::vector<int32_t> mixed(4410 * 2);
    // 4410 frames: 100 up to the jump, then 4310 from 10000 on.
    stream.mixInto(mixed.data(), 4410, handedAt);
    // Adding the elapsed frames to the start is not enough once a sync has jumped: at 50 ms that
    // would give 500 + 2205 = 2705 instead of 12105.
    const struct {
        int64_t sinceHanded;
        uint64_t frame;
    } cases[] = {
        {milliseconds(1) + 10000, 544},       // 44 frames, before the jump
        {milliseconds(50) + 10000, 10000 + 2105}, // 2205 frames: 100, then 2105 after the jump
        {milliseconds(1000), 10000 + 4310},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stream.position(handedAt + c.sinceHanded), bytes(c.frame)) << c.sinceHanded << " ns after";
}

TEST(AudioStreamDetach, AStreamLeavesItsOutputWhenDestroyed)
{
    AudioOutput output;
    {
        // The inner scope destroys the stream while it is attached and playing, and the output
        // outlives it.
        AudioStream stream(rampTrack(10));
        output.attach(stream);
        stream.play(true);
    }
    // Filled with ones, so the zeros expected below prove that the mix wrote silence over them.
    std::vector<int16_t> out(8, 1);
    output.render(out.data(), 4);
    EXPECT_EQ(out, std::vector<int16_t>(8, 0));
}
