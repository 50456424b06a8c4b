/*
 * Checks the building blocks of the capture program one at a time, without drawing a frame of the
 * show or starting ffmpeg. The cases follow a capture's own path: a command line becomes
 * CaptureOptions, the options become frame numbers, planCapture groups those into segments, and
 * FrameWalk steps through the segments. After that come the pictures, the progress text and the
 * name of the unfinished video. Expected frame numbers rest on 140 beats a minute, so at 30 fps a
 * beat b falls at frame b * 90 / 7, rounded up. Each test builds its own objects, so the order of
 * the tests does not matter.
 */
#include "parts/Schedule.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/CapturePlan.h"
#include "tools/capture/Image.h"
#include "tools/capture/Progress.h"
#include "tools/capture/VideoEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes into the caller's options and error, so a caller passes a fresh CaptureOptions whenever
// it wants to see the defaults of what its line leaves out.
bool parse(std::vector<const char*> arguments, CaptureOptions& options, std::string& error)
{
    // The parser takes argc and argv as main does, so the program's name has to fill the first
    // place or the first real argument would be taken for it.
    arguments.insert(arguments.begin(), "lyngsprett-capture");
    return parseCaptureOptions(int(arguments.size()), arguments.data(), options, error);
}

// The show's scene starts: a scene holds [start, next start).
double showSceneStart(double beat)
{
    // The last start at or before the beat wins, so sceneRanges has to be in ascending order: beat
    // 130 stops at 128, beat 372 goes on to 368. A beat before every start gives 0.
    double start = 0;
    for (const BeatRange& scene : sceneRanges)
        if (beat >= scene.start)
            start = scene.start;
    return start;
}

} // namespace

TEST(CaptureOptions, AcceptedLines)
{
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--still", "369,372.5,399", "--out", "shots", "--size", "1280x720", "--fps", "25"}, o, error))
        << error;
    EXPECT_EQ(o.output, CaptureOutput::Stills);
    // Exact comparison works because 372.5 has an exact float form.
    EXPECT_EQ(o.stillBeats, (std::vector<float>{369, 372.5f, 399}));
    EXPECT_EQ(o.outDirectory, "shots");
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.fps, 25);
    // The line above has no --shadows, so this pins the default.
    EXPECT_EQ(o.shadows, ShadowChoice::Auto);

    CaptureOptions board;
    ASSERT_TRUE(parse({"--storyboard", "board.png", "--from", "128", "--to", "192", "--every", "4"}, board, error));
    EXPECT_EQ(board.output, CaptureOutput::Storyboard);
    EXPECT_EQ(board.outFile, "board.png");
    EXPECT_EQ(board.from, 128);
    EXPECT_EQ(board.to, 192);
    EXPECT_EQ(board.every, 4);

    for (const auto& [word, choice] : {std::pair{"on", ShadowChoice::On}, std::pair{"off", ShadowChoice::Off}}) {
        CaptureOptions shadowed;
        ASSERT_TRUE(parse({"--still", "215", "--out", "d", "--shadows", word}, shadowed, error)) << error;
        EXPECT_EQ(shadowed.shadows, choice) << word;
    }

    // Positions by name and time, as everywhere a beat is taken.
    CaptureOptions named;
    ASSERT_TRUE(parse({"--still", "diruv+8,2:40", "--out", "d"}, named, error)) << error;
    ASSERT_EQ(named.stillBeats.size(), 2u);
    EXPECT_EQ(named.stillBeats[0], sceneNamed("Diruv")->beats.start + 8);
    EXPECT_NEAR(named.stillBeats[1], 373.333f, 1e-3f); // 160 s at 140 beats a minute
    CaptureOptions span;
    ASSERT_TRUE(parse({"--video", "a.mp4", "--from", "rudu", "--to", "1:00"}, span, error)) << error;
    EXPECT_EQ(span.from, sceneNamed("Rudu")->beats.start);
    // One minute is 60 s * 140 / 60 = 140 beats.
    EXPECT_FLOAT_EQ(span.to, 140);

    CaptureOptions list;
    ASSERT_TRUE(parse({"--list"}, list, error));
    EXPECT_TRUE(list.list);

    CaptureOptions help;
    ASSERT_TRUE(parse({"--help"}, help, error));
    EXPECT_TRUE(help.help);
}

TEST(CaptureOptions, RejectedLinesSayWhy)
{
    struct Case {
        std::vector<const char*> arguments;
        std::string message;
    };
    // Serves both as text in the expected message and, through c_str(), as an argument, so it has
    // to outlive the cases below.
    const std::string end = std::to_string(int(showLength));
    const std::string outsideTheShow = "still positions must lie before the show's end, beat " + end;
    // The show's end has two refusals: 600 is past it and fails as a position, while the end
    // itself is a valid position that only --still turns down. An unknown option is reported as
    // such whether or not a value follows it. The storyboard case fails on its count, since at
    // half a beat per frame any span over 500 beats needs more than 1000 frames.
    const Case cases[] = {
        {{}, "nothing to capture: give --still, --storyboard or --video"},
        {{"--still", "10"}, "--still needs --out DIR"},
        {{"--still", "10,x", "--out", "d"}, "bad value '10,x' for --still: 'x' is no beat, time or scene"},
        {{"--still", "10,", "--out", "d"}, "bad value '10,' for --still: no position given"},
        {{"--still", "1:75", "--out", "d"}, "bad value '1:75' for --still: '1:75' has more than 59 seconds"},
        {{"--still", "600", "--out", "d"}, "bad value '600' for --still: '600' lies after the show's end"},
        {{"--still", end.c_str(), "--out", "d"}, outsideTheShow},
        {{"--video", "a.mp4", "--storyboard", "b.png"}, "give only one of --still, --storyboard and --video"},
        {{"--video", "a.mp4", "--size", "640"}, "bad value '640' for --size"},
        {{"--video", "a.mp4", "--size", "0x10"}, "bad value '0x10' for --size"},
        {{"--video", "a.mp4", "--size", "-5x10"}, "bad value '-5x10' for --size"},
        {{"--video", "a.mp4", "--fps", "0"}, "bad value '0' for --fps"},
        {{"--video", "a.mp4", "--fps", "2.5"}, "bad value '2.5' for --fps"},
        {{"--video", "a.mp4", "--from", "nan"}, "bad value 'nan' for --from: 'nan' is no beat, time or scene"},
        {{"--video", "a.mp4", "--to", "davov+200"}, "bad value 'davov+200' for --to: 'davov+200' lies after the show's end"},
        {{"--video", "a.mp4", "--from", "100", "--to", "50"}, "--from must come before --to"},
        {{"--video", "a.mp4", "--fps"}, "--fps needs a value"},
        {{"--video", "a.mp4", "--loud", "yes"}, "unknown option '--loud'"},
        {{"--video", "a.mp4", "--loud"}, "unknown option '--loud'"},
        {{"stray"}, "unknown argument 'stray'"},
        {{"--still", "215", "--out", "d", "--shadows", "maybe"}, "bad value 'maybe' for --shadows"},
        {{"--storyboard", "b.png", "--every", "0.5"}, "a storyboard holds at most 1000 frames: raise --every or narrow --from/--to"},
    };
    for (const Case& c : cases) {
        CaptureOptions o;
        std::string error;
        // The message is compared up to "; give " only. Where that text is absent, find returns
        // npos and substr keeps the whole message, so the other cases are compared in full.
        EXPECT_FALSE(parse(c.arguments, o, error)) << c.message;
        // A refused position goes on to list what is accepted.
        EXPECT_EQ(error.substr(0, error.find("; give ")), c.message);
    }
}

TEST(CapturePlan, FramesAndBeats)
{
    // At 30 fps one frame is 7/90 of a beat; beat 140 falls exactly on frame 1800.
    EXPECT_DOUBLE_EQ(beatOfFrame(1800, 30), 140.0);
    EXPECT_EQ(firstFrameFrom(140.0, 30), 1800);
    EXPECT_EQ(firstFrameFrom(128.0, 30), 1646); // 1645.71...
    // These two lines bracket the rounding: frame 1646 lies at beat 128.02 and frame 1645 at
    // 127.94, so 1646 is the first one not before 128.
    EXPECT_GE(beatOfFrame(1646, 30), 128.0);
    EXPECT_LT(beatOfFrame(1645, 30), 128.0);
    EXPECT_EQ(firstFrameFrom(0.0, 30), 0);
}

TEST(CapturePlan, RequestedFramesByOutput)
{
    // The first frame at or after each beat; 7/90 beat per frame at 30 fps.
    CaptureOptions stills;
    stills.output = CaptureOutput::Stills;
    stills.stillBeats = {140, 0, 140.01f, 128};
    // The order of the request is kept here; sorting is left to planCapture. Beat 140.01 falls at
    // frame 1800.13 and so moves up to 1801.
    EXPECT_EQ(requestedFrames(stills), (std::vector<int64_t>{1800, 0, 1801, 1646}));

    // Every 8 beats from --from, the last interval cut at --to.
    CaptureOptions board;
    // Neither every nor fps is set, so the expected frames also pin the defaults of 8 beats and 30
    // fps. The step after 124 would be 132, past --to.
    board.output = CaptureOutput::Storyboard;
    board.from = 100;
    board.to = 124.5f;
    EXPECT_EQ(requestedFrames(board), (std::vector<int64_t>{firstFrameFrom(100, 30), firstFrameFrom(108, 30),
                                                           firstFrameFrom(116, 30), firstFrameFrom(124, 30)}));

    // Nothing is drawn at the show's end: a still there takes the last frame before it,
    // and a range whose first frame lands on it holds no frame.
    EXPECT_EQ(stillFrame(559.99, 30), 7199);
    // Beat 559.99 falls at frame 7199.87, which rounds up to 7200, and that is beat 560 itself. A
    // still steps back to 7199, but a range has nothing left to hold.
    board.from = 559.99f;
    board.to = 560;
    EXPECT_TRUE(requestedFrames(board).empty());

    // Every frame whose beat lies in [from, to).
    CaptureOptions video;
    video.output = CaptureOutput::Video;
    video.from = 128;
    video.to = 129;
    // Beat 128 gives frame 1646 and beat 129 gives 1659, which is excluded, so the range is 1646
    // to 1658, 13 frames.
    const std::vector<int64_t> frames = requestedFrames(video);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), firstFrameFrom(128, 30));
    EXPECT_EQ(frames.back(), firstFrameFrom(129, 30) - 1);
    // With both ends pinned above, the count shows that no frame in between is skipped or doubled.
    EXPECT_EQ(frames.size(), size_t(frames.back() - frames.front() + 1));
}

TEST(CapturePlan, SegmentsStartAtTheSceneOfTheirFirstKeptFrame)
{
    const int fps = 30;
    const int64_t a = firstFrameFrom(372, fps), b = firstFrameFrom(390, fps), c = firstFrameFrom(130, fps);
    // The request is out of order and names a twice, yet the plan has to come out ascending with a
    // kept once. In numbers, c is 1672, a is 4783 and b is 5015.
    const std::vector<CaptureSegment> plan = planCapture({b, a, c, a}, fps, showSceneStart);
    ASSERT_EQ(plan.size(), 2u);
    // Rudu starts at 128; Diruv at 368, and both Diruv stills share its history.
    EXPECT_EQ(plan[0].first, firstFrameFrom(ruduRange.start, fps));
    EXPECT_EQ(plan[0].kept, (std::vector<int64_t>{c}));
    EXPECT_EQ(plan[1].first, firstFrameFrom(diruvRange.start, fps));
    EXPECT_EQ(plan[1].kept, (std::vector<int64_t>{a, b}));
}

TEST(CapturePlan, ConsecutiveFramesAcrossASceneChangeStayOneSegment)
{
    std::vector<int64_t> frames;
    for (int64_t f = firstFrameFrom(190, 30); f <= firstFrameFrom(194, 30); ++f)
        frames.push_back(f);
    const std::vector<CaptureSegment> plan = planCapture(frames, 30, showSceneStart);
    ASSERT_EQ(plan.size(), 1u);
    // Frames 1646 to 2442 are drawn only to build up the scene's history; the kept run begins at
    // 2443.
    EXPECT_EQ(plan[0].first, firstFrameFrom(ruduRange.start, 30));
    EXPECT_EQ(plan[0].kept, frames);
}

TEST(CapturePlan, TheWalkDrawsEverySegmentFromItsFirstFrameAndKeepsOnlyItsKeptFrames)
{
    // A segment ends at its last kept frame, so this walk draws 10 to 13 and then 20, five frames
    // in all; 14 to 19 are never visited.
    FrameWalk walk({{10, {11, 13}}, {20, {20}}});
    EXPECT_EQ(walk.planned(), 5);
    std::vector<std::pair<int64_t, bool>> drawn;
    for (; !walk.done(); walk.next())
        drawn.push_back({walk.frame(), walk.kept()});
    EXPECT_EQ(drawn, (std::vector<std::pair<int64_t, bool>>{{10, false}, {11, true}, {12, false}, {13, true}, {20, true}}));
    // Once done, the walk stays on its last frame but no longer reports it as kept, so a caller
    // that asks again does not store frame 20 twice.
    EXPECT_FALSE(walk.kept());
    EXPECT_EQ(walk.frame(), 20);
    EXPECT_TRUE(FrameWalk({}).done());
}

TEST(CaptureImage, FlipAndScale)
{
    RgbImage image(4, 2);
    for (int x = 0; x < 4; ++x)
        image.at(x, 0)[0] = 200;
    flipRows(image);
    // Row 0 now holds the former row 1, which was never written, so this also relies on a new
    // image starting out black.
    EXPECT_EQ(image.at(0, 0)[0], 0);
    EXPECT_EQ(image.at(3, 1)[0], 200);
    // Each target pixel averages a 2 by 2 block, here one row of 0 and one of 200, which gives
    // 100.
    const RgbImage half = scaledDown(image, 2, 1);
    EXPECT_EQ(half.at(0, 0)[0], 100);
    EXPECT_EQ(half.at(1, 0)[0], 100);
}

TEST(CaptureImage, SheetPlacesCellsInRowsWithLabels)
{
    // Each cell has its own grey, 0, 50, 100, 150 or 200, so a single pixel tells which cell
    // landed where.
    std::vector<SheetCell> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back({RgbImage(16, 9, uint8_t(50 * i)), "beat " + std::to_string(i)});
    RgbImage sheet;
    std::string error;
    ASSERT_TRUE(assembleSheet(cells, 3, LYN_LABEL_FONT, sheet, error)) << error;
    // An 8 pixel margin, then 16 pixels of picture and 8 of gap for each of three columns: 80.
    // Downwards, each row adds 9 of picture, 18 of label and 8 of gap: 78 for two rows.
    EXPECT_EQ(sheet.width, 8 + 3 * (16 + 8));
    EXPECT_EQ(sheet.height, 8 + 2 * (9 + 18 + 8));
    EXPECT_EQ(sheet.at(8 + 24 + 1, 8 + 1)[0], 50);       // second cell
    EXPECT_EQ(sheet.at(8 + 24 + 1, 8 + 35 + 1)[0], 200); // fifth cell, second row
    // Some label ink under the first cell.
    int ink = 0;
    // These 18 rows lie just below the first cell's picture, so its own pixels are not counted.
    for (int y = 8 + 9; y < 8 + 9 + 18; ++y)
        for (int x = 8; x < 8 + 16; ++x)
            ink += sheet.at(x, y)[0] > 100;
    EXPECT_GT(ink, 0);

    // A font that cannot be loaded and an empty list of cells are both reported as failure through
    // the return value.
    EXPECT_FALSE(assembleSheet(cells, 3, "/nonexistent/font.ttf", sheet, error));
    EXPECT_FALSE(assembleSheet({}, 3, LYN_LABEL_FONT, sheet, error));
}

TEST(CaptureImage, PngWriteFailsCleanly)
{
    std::string error;
    EXPECT_FALSE(writePng("/nonexistent/dir/x.png", RgbImage(2, 2), error));
    EXPECT_EQ(error, "cannot write /nonexistent/dir/x.png");
    const std::string path = testing::TempDir() + "capture-test.png";
    EXPECT_TRUE(writePng(path, RgbImage(3, 2, 128), error));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(signature[1], 'P');
    std::remove(path.c_str());
}

TEST(CaptureProgress, TextGivesFramesRateAndTimeLeft)
{
    // With no time elapsed there is no rate to divide by, hence 0.0 and dashes. In the second case
    // 7080 frames remain at 10 a second, 708 s or 11:48; the third leaves 3990 s, and the hours
    // appear only once they are needed.
    const struct {
        int64_t done, total;
        double elapsed;
        const char* text;
    } cases[] = {
        {0, 7200, 0, "frame 0 of 7200 (0.0 %), 0.0 frames/s, --:-- left"},
        {120, 7200, 12, "frame 120 of 7200 (1.7 %), 10.0 frames/s, 11:48 left"},
        {100, 40000, 10, "frame 100 of 40000 (0.2 %), 10.0 frames/s, 1:06:30 left"},
        {50, 50, 20, "frame 50 of 50 (100.0 %), 2.5 frames/s, 0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressText(c.done, c.total, c.elapsed), c.text);
}

TEST(CaptureProgress, ATerminalLineIsRedrawnInPlaceALogGetsALineNowAndThen)
{
    // Runs a ProgressLine against a stream in memory with times handed in, so the result does not
    // depend on the real clock. The list of times must not be empty, because finish takes its last
    // entry.
    const auto printed = [](bool terminal, const std::vector<double>& times) {
        char* text = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&text, &size);
        ProgressLine line(105, out, terminal, 0);
        int64_t done = 0;
        for (double now : times)
            line.update(++done, now);
        line.finish(done, times.back());
        // open_memstream sets text and size only on a flush or close, so the stream is closed
        // before the string is built. The buffer then belongs to the caller and has to be freed.
        std::fclose(out);
        const std::string result(text, size);
        std::free(text);
        return result;
    };
    // Updates every tenth of a second for ten and a half seconds.
    std::vector<double> times;
    for (int i = 1; i <= 105; ++i)
        times.push_back(i * 0.1);
    const std::string terminal = printed(true, times), log = printed(false, times);
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1); // only the finished line ends
    // A lower bound, since an update need not redraw the line: 105 updates have to give at least
    // 30 redraws.
    EXPECT_GE(std::count(terminal.begin(), terminal.end(), '\r'), 30);
    // The text from the last carriage return on is the finished line. The escape sequence before
    // the newline clears to the end of the line, so nothing of a longer earlier text stays
    // visible.
    EXPECT_EQ(terminal.substr(terminal.rfind('\r')), "\rframe 105 of 105 (100.0 %), 10.0 frames/s, 0:00 left\033[K\n");
    // A log: after 5 and 10 seconds, and the finished line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_EQ(log.find('\r'), std::string::npos);
}

TEST(CaptureVideo, ThePartialFileKeepsTheExtensionThatPicksTheFormat)
{
    // The mark goes in before the last dot only, so show.v2.mkv keeps its v2, and a name without a
    // dot gets it at the end.
    EXPECT_EQ(partialVideoPath("/tmp/show.mp4"), "/tmp/show.partial.mp4");
    EXPECT_EQ(partialVideoPath("out/show.v2.mkv"), "out/show.v2.partial.mkv");
    EXPECT_EQ(partialVideoPath("show"), "show.partial");
}
