// Decoding MP3 files into memory: exact length, sample alignment, and the refusals.
#include "content/music/Mp3Writer.h"
#include "platform/PcmTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

std::string tempPath(const std::string& name)
{
    return testing::TempDir() + name;
}

// A deterministic, broadband signal: low-passed noise, different in each channel, so that
// a decoder that is off by even one frame shows a large error.
std::vector<int16_t> testSignal(size_t frames)
{
    std::vector<int16_t> samples(frames * 2);
    uint32_t state = 12345;
    double left = 0, right = 0;
    for (size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        left += 0.3 * ((int32_t(state) >> 16) - left);
        state = state * 1664525u + 1013904223u;
        right += 0.3 * ((int32_t(state) >> 16) - right);
        samples[i * 2] = int16_t(left * 0.8);
        samples[i * 2 + 1] = int16_t(right * 0.8);
    }
    return samples;
}

// The energy of (decoded shifted by lag) − original, relative to the original's energy.
double relativeError(const std::vector<int16_t>& original, const int16_t* decoded, int64_t lag)
{
    double error = 0, energy = 0;
    const int64_t count = int64_t(original.size());
    for (int64_t i = 4000; i < count - 4000; ++i) {
        const double d = double(decoded[i + lag * 2]) - original[i];
        error += d * d;
        energy += double(original[i]) * original[i];
    }
    return error / energy;
}

} // namespace

TEST(PcmTrack, DecodesToTheExactLengthAlignedFrameForFrame)
{
    const size_t frames = 2 * 44100 + 123;
    const std::vector<int16_t> original = testSignal(frames);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(encodeMp3(original, Mp3Settings(), file, error)) << error;
    const std::string path = tempPath("decode.mp3");
    ASSERT_TRUE(writeFile(path, file, error)) << error;

    std::unique_ptr<PcmTrack> track = PcmTrack::decodeFile(path, error);
    ASSERT_TRUE(track) << error;
    // Known before decoding has finished: the encoder's delay and padding are gone.
    EXPECT_EQ(track->frames(), frames);
    track->waitDecoded(frames);
    ASSERT_EQ(track->decodedFrames(), frames);

    const double aligned = relativeError(original, track->samples(), 0);
    EXPECT_LT(aligned, 0.15);
    for (int64_t lag : {-1, 1})
        EXPECT_GT(relativeError(original, track->samples(), lag), aligned * 4) << "lag " << lag;
}

TEST(PcmTrack, RefusesWhatItCannotPlay)
{
    struct Case {
        const char* name;
        const char* contents; // null: no file at all
    };
    const Case cases[] = {
        {"missing.mp3", nullptr},
        {"empty.mp3", ""},
        {"text.mp3", "This is not MPEG audio, whatever the name says.\n"},
    };
    for (const Case& c : cases) {
        const std::string path = tempPath(c.name);
        std::remove(path.c_str());
        if (c.contents)
            std::ofstream(path) << c.contents;
        std::string error;
        EXPECT_FALSE(PcmTrack::decodeFile(path, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(PcmTrack, SamplesInMemoryAreReadyAtOnce)
{
    std::unique_ptr<PcmTrack> track = PcmTrack::fromSamples({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(track->frames(), 3u);
    EXPECT_EQ(track->decodedFrames(), 3u);
    EXPECT_EQ(track->samples()[5], 6);
}
