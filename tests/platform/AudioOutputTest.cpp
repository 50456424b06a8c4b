// The output on SDL's dummy driver (a device that plays nothing) and the silent output
// that replaces a missing device.
#include "content/music/Mp3Writer.h"
#include "platform/AudioOutput.h"
#include "platform/AudioStream.h"
#include "platform/ThreadPlacement.h"
#include "tests/platform/RampTrack.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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
    for (int i = 0; i < 200 && processors < 0; ++i)
        std::this_thread::sleep_for(5ms);
    return processors;
}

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
    std::this_thread::sleep_for(100ms);
    const double first = positionSeconds(stream);
    std::this_thread::sleep_for(100ms);
    EXPECT_GT(first, 0.0);
    EXPECT_GT(positionSeconds(stream), first);
    output.close();
    EXPECT_FALSE(output.isOpen());
}

TEST(AudioOutput, WithoutADeviceWarnsOnceAndKeepsRealTimeSilently)
{
    const DriverOverride noDevice("no-such-driver");
    AudioOutput output;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(output.open());
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(output.silent());
    EXPECT_NE(warning.find("no usable audio output"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), warning.size() - 1) << "one line: " << warning;

    AudioStream stream(rampTrack(44100 * 10));
    output.attach(stream);
    output.start();
    stream.play(true);
    const auto begin = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1000ms);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The clock never runs ahead of real time and keeps up with it: a loaded machine
    // may delay the mixing thread by a few scheduler slices, a slow clock falls far behind.
    const double buffer = output.bufferFrames() / 44100.0;
    EXPECT_LE(positionSeconds(stream), elapsed + buffer);
    EXPECT_GE(positionSeconds(stream), 0.9 * elapsed - 2 * buffer);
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
