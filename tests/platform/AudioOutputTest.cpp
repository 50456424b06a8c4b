// The output on SDL's dummy driver (a device that plays nothing) and the silent output
// that replaces a missing device.
#include "content/music/Mp3Writer.h"
#include "platform/AudioOutput.h"
#include "platform/AudioStream.h"
#include "platform/ThreadPlacement.h"
#include "tests/platform/RampTrack.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs a test with SDL_AUDIODRIVER set to another value, and puts it back afterwards.
class DriverOverride {
public:
    explicit DriverOverride(const char* driver)
    {
        if (const char* value = std::getenv("SDL_AUDIODRIVER"))
            saved = value;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride()
    {
        if (saved.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }

private:
    std::string saved;
};

double positionSeconds(const AudioStream& stream)
{
    return AudioStream::bytesToSeconds(stream.position());
}

// How many processors the mixing thread may run on, recorded from inside a mix.
int mixerProcessors(AudioOutput& output)
{
    AudioStream stream(rampTrack(44100));
    output.attach(stream);
    std::atomic<int> processors{-1};
    stream.addPositionSync(AudioStream::bytesPerFrame, [](AudioStream&, void* result) {
        cpu_set_t set;
        pthread_getaffinity_np(pthread_self(), sizeof set, &set);
        static_cast<std::atomic<int>*>(result)->store(CPU_COUNT(&set));
    }, &processors);
    stream.play(true);
    waitFor([&] { return processors >= 0; });
    return processors;
}

// A clock the test drives for the silent output: each wait returns once the test has
// allowed it, and wakes a little late, as a loaded machine would.
class DrivenClock {
public:
    static constexpr int64_t lateBy = 3000000;

    AudioOutput::SilentClock silentClock()
    {
        return {[this] { return now(); }, [this](int64_t due) { sleepUntil(due); }};
    }
    int64_t now()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return time;
    }
    void allow(size_t wakeUps)
    {
        const std::lock_guard<std::mutex> guard(lock);
        allowed = wakeUps;
        changed.notify_all();
    }
    // Lets every later wait return at once, so the output can be closed.
    void release() { allow(SIZE_MAX); }
    // Waits (with a guard against hanging) until the output has started its count-th wait.
    bool waitUntilAsleep(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, 60s, [&] { return asked.size() >= count; });
    }
    std::vector<int64_t> deadlines()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return asked;
    }

private:
    void sleepUntil(int64_t due)
    {
        std::unique_lock<std::mutex> guard(lock);
        asked.push_back(due);
        changed.notify_all();
        changed.wait(guard, [&] { return asked.size() <= allowed; });
        time = std::max(time, due + lateBy);
    }

    std::mutex lock;
    std::condition_variable changed;
    int64_t time = 7000000000;
    size_t allowed = 0;
    std::vector<int64_t> asked;
};

int onlineProcessors()
{
    return int(sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace

TEST(AudioOutput, OpensTheDeviceWithItsBufferAsLatency)
{
    AudioOutput output;
    ASSERT_TRUE(output.open());
    EXPECT_FALSE(output.open()) << "a second open of the same output";
    EXPECT_FALSE(output.silent());
    ASSERT_GT(output.bufferFrames(), 0u);
    EXPECT_EQ(output.latencyMilliseconds(), (output.bufferFrames() * 1000 + 44099) / 44100);

    AudioStream stream(rampTrack(44100 * 10));
    output.attach(stream);
    output.start();
    stream.play(true);
    // The device's thread plays it on: the position leaves 0 and keeps moving.
    double first = 0;
    EXPECT_TRUE(waitFor([&] { return (first = positionSeconds(stream)) > 0; }));
    EXPECT_TRUE(waitFor([&] { return positionSeconds(stream) > first; })) << "stuck at " << first << " s";
    output.close();
    EXPECT_FALSE(output.isOpen());
}

TEST(AudioOutput, WithoutADeviceWarnsOnceAndKeepsRealTimeSilently)
{
    const DriverOverride noDevice("no-such-driver");
    DrivenClock clock;
    AudioOutput output(clock.silentClock());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(output.open());
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(output.silent());
    EXPECT_NE(warning.find("no usable audio output"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), warning.size() - 1) << "one line: " << warning;

    AudioStream stream(rampTrack(44100 * 10));
    output.attach(stream);
    stream.play(true);
    output.start();
    // Ten mixes, each woken 3 ms late: the deadlines stay on the 1024-frame grid from the
    // start (a clock that waited a period from each wake-up would run slow), and the
    // position read at the last wake-up is what real time says has played.
    clock.allow(10);
    const bool mixed = clock.waitUntilAsleep(11);
    const std::vector<int64_t> deadlines = clock.deadlines();
    const uint64_t played = stream.position(clock.now());
    clock.release();
    output.close();
    ASSERT_TRUE(mixed) << "the silent output stopped mixing after " << deadlines.size() << " waits";
    EXPECT_EQ(deadlines[1] - deadlines[0], 23219954); // 1024 frames at 44100 Hz, in ns
    EXPECT_EQ(deadlines[10] - deadlines[0], 232199546);
    // 9 mixes and 3 ms (132.3 frames) after the first deadline.
    EXPECT_EQ(played, uint64_t(9 * 1024 + 132) * AudioStream::bytesPerFrame);
}

TEST(AudioOutput, TheMixingThreadDoesNotInheritAPinnedCreator)
{
    if (onlineProcessors() < 2)
        GTEST_SKIP() << "one processor only";
    for (const char* driver : {"dummy", "no-such-driver"}) {
        const DriverOverride override(driver);
        pinToFirstProcessor();
        AudioOutput output;
        testing::internal::CaptureStderr();
        output.open();
        output.start();
        testing::internal::GetCapturedStderr();
        EXPECT_GT(mixerProcessors(output), 1) << driver;
        allowAllProcessors();
    }
}

TEST(AudioOutput, UpdateWaitsUntilTheNextStretchIsDecoded)
{
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(encodeMp3(std::vector<int16_t>(44100 * 2 * 20, 0), Mp3Settings(), file, error)) << error;
    const std::string path = testing::TempDir() + "update.mp3";
    ASSERT_TRUE(writeFile(path, file, error)) << error;
    std::unique_ptr<PcmTrack> track = PcmTrack::decodeFile(path, error);
    ASSERT_TRUE(track) << error;
    const PcmTrack& decoding = *track;

    AudioOutput output;
    AudioStream stream(std::move(track));
    output.attach(stream);
    stream.setPosition(AudioStream::secondsToBytes(15.0));
    output.update(200);
    EXPECT_GE(decoding.decodedFrames(), uint64_t(15.2 * 44100));
}
