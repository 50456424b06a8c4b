// The show on the frame clock, headless: the first frame is black (the Overlay fades in
// from 0), every scene on the schedule shows a picture inside its range, a still does not
// depend on what else the run kept, and two runs of the program write the same bytes.
#include "RunProgram.h"

#include "parts/Schedule.h"
#include "tools/capture/CaptureShow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

// Small frames keep the runs short; the scenes draw the same at any size.
CaptureOptions smallFrames()
{
    CaptureOptions options;
    options.width = 320;
    options.height = 180;
    options.fps = 30;
    return options;
}

// A beat well inside a scene, past its fade in (16 beats at most), and no further: the
// capture steps every frame from the scene's start to it.
float insideScene(const ScheduledPart& scene)
{
    return scene.beats.start + std::min(16.0f, 0.25f * (scene.beats.end - scene.beats.start));
}

// A beat shortly after a scene's start, for checks that compare runs and need not wait
// for the picture to build up.
float shortlyInto(const ScheduledPart& scene)
{
    return scene.beats.start + 2;
}

struct PixelStatistics {
    double mean = 0;      // of the luminance, 0 to 255
    double deviation = 0; // its standard deviation
};

PixelStatistics statistics(const RgbImage& image)
{
    double sum = 0, squares = 0;
    const size_t count = size_t(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[i * 3];
        const double luminance = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += luminance;
        squares += luminance * luminance;
    }
    const double mean = sum / double(count);
    return {mean, std::sqrt(std::max(0.0, squares / double(count) - mean * mean))};
}

class Capture : public testing::Test {
protected:
    // The show reads the data folder the build wrote.
    void SetUp() override { ASSERT_EQ(chdir(SHOW_BUILD_DIR), 0); }

    // Runs the show in this process and returns the kept frames by number.
    static std::map<int64_t, RgbImage> run(const CaptureOptions& options, const std::vector<int64_t>& frames)
    {
        std::map<int64_t, RgbImage> kept;
        CaptureShow show(options, frames, [&](int64_t frame, const RgbImage& image) {
            kept[frame] = image;
            return true;
        });
        EXPECT_TRUE(show.run());
        EXPECT_TRUE(show.succeeded());
        return kept;
    }
};

} // namespace

TEST_F(Capture, TheFirstFrameOfTheShowIsBlack)
{
    const std::map<int64_t, RgbImage> kept = run(smallFrames(), {0});
    ASSERT_EQ(kept.count(0), 1u);
    const RgbImage& image = kept.at(0);
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 180);
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0), std::ptrdiff_t(image.pixels.size()));
}

TEST_F(Capture, EveryScheduledSceneShowsAPictureInsideItsRange)
{
    if (showScenes().empty())
        GTEST_SKIP() << "no scene on the schedule yet";
    // Ten frames a second: each scene is stepped from its start, and fewer steps reach
    // the same picture sooner.
    CaptureOptions options = smallFrames();
    options.fps = 10;
    std::vector<int64_t> frames;
    for (const ScheduledPart& scene : showScenes())
        frames.push_back(firstFrameFrom(insideScene(scene), options.fps));
    const std::map<int64_t, RgbImage> kept = run(options, frames);
    for (const ScheduledPart& scene : showScenes()) {
        const int64_t frame = firstFrameFrom(insideScene(scene), options.fps);
        ASSERT_EQ(kept.count(frame), 1u) << scene.name;
        const PixelStatistics s = statistics(kept.at(frame));
        EXPECT_GT(s.mean, 8.0) << scene.name << " is blank at beat " << insideScene(scene);
        EXPECT_GT(s.deviation, 4.0) << scene.name << " is one flat colour at beat " << insideScene(scene);
    }
}

TEST_F(Capture, AStillDependsOnlyOnItsScene)
{
    if (showScenes().empty())
        GTEST_SKIP() << "no scene on the schedule yet";
    // The last scene, taken alone and after a frame of the show's start.
    const CaptureOptions options = smallFrames();
    const int64_t frame = firstFrameFrom(shortlyInto(showScenes().back()), options.fps);
    const std::map<int64_t, RgbImage> alone = run(options, {frame});
    const std::map<int64_t, RgbImage> after = run(options, {0, frame});
    ASSERT_EQ(alone.count(frame), 1u);
    ASSERT_EQ(after.count(frame), 1u);
    EXPECT_TRUE(alone.at(frame).pixels == after.at(frame).pixels);
}

TEST_F(Capture, TwoRunsOfTheProgramWriteTheSameBytes)
{
    // The show's start, and a beat inside the first scene when there is one.
    std::string beats = "0,1.5";
    if (!showScenes().empty())
        beats += "," + std::to_string(shortlyInto(showScenes().front()));
    const std::filesystem::path root = testing::TempDir() + "capture-twice";
    std::filesystem::remove_all(root);
    for (const char* name : {"a", "b"}) {
        const ProgramResult result = runProgram(
            CAPTURE_PROGRAM, {"--still", beats, "--out", (root / name).string(), "--size", "320x180"}, SHOW_BUILD_DIR);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "a")) {
        const std::filesystem::path twin = root / "b" / entry.path().filename();
        ASSERT_TRUE(std::filesystem::exists(twin)) << twin;
        EXPECT_EQ(fileBytes(entry.path()), fileBytes(twin)) << entry.path().filename();
        ++compared;
    }
    EXPECT_EQ(compared, size_t(std::count(beats.begin(), beats.end(), ',') + 1));
    std::filesystem::remove_all(root);
}
