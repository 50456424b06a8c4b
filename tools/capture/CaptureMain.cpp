// lyngsprett-capture: renders the show headless at a fixed frame rate into PNG stills,
// a labelled storyboard sheet or an H.264 video with the music. Runs from the folder
// that holds the show's data folder, like the show itself.
#include "tools/capture/CaptureShow.h"
#include "tools/capture/VideoEncoder.h"

#include "platform/StartupFailure.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int storyboardColumns = 8;
constexpr int thumbnailWidth = 240;

int fail(const std::string& message)
{
    std::fprintf(stderr, "lyngsprett-capture: %s\n", message.c_str());
    return 1;
}

// Stills are named after the beat asked for, "beat-372.50.png".
std::string stillPath(const CaptureOptions& o, float beat)
{
    char name[32];
    std::snprintf(name, sizeof name, "beat-%06.2f.png", beat);
    return (std::filesystem::path(o.outDirectory) / name).string();
}

std::string storyboardLabel(double beat)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %s", beat, sceneNameAt(beat).c_str());
    return text;
}

RgbImage thumbnail(const RgbImage& frame)
{
    const int width = std::min(thumbnailWidth, frame.width);
    const int height = std::clamp(frame.height * width / frame.width, 1, frame.height);
    return scaledDown(frame, width, height);
}

} // namespace

int main(int argc, char** argv)
{
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lyngsprett-capture: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(captureUsage, stdout);
        return 0;
    }

    if (options.output == CaptureOutput::Stills) {
        std::error_code failure;
        std::filesystem::create_directories(options.outDirectory, failure);
        if (failure)
            return fail("cannot create " + options.outDirectory + ": " + failure.message());
    }
    const std::vector<int64_t> frames = requestedFrames(options);
    if (frames.empty())
        return fail("no frame lies between --from and --to at this frame rate");
    VideoEncoder video;
    if (options.output == CaptureOutput::Video) {
        const double musicOffset = beatOfFrame(frames.front(), options.fps) * 60.0 / double(showTempo);
        if (!video.start(options.outFile, showMusicFile, musicOffset, options.width, options.height, options.fps, error))
            return fail(error);
    }

    std::vector<SheetCell> cells;
    const FrameSink sink = [&](int64_t frame, const RgbImage& image) {
        switch (options.output) {
        case CaptureOutput::Stills:
            // Several beats may round to one frame; each gets its file.
            for (float beat : options.stillBeats)
                if (stillFrame(beat, options.fps) == frame && !writePng(stillPath(options, beat), image, error))
                    return false;
            return true;
        case CaptureOutput::Storyboard:
            cells.push_back({thumbnail(image), storyboardLabel(beatOfFrame(frame, options.fps))});
            return true;
        case CaptureOutput::Video:
            if (!video.write(image))
                error = "ffmpeg stopped taking frames";
            return error.empty();
        }
        return false;
    };

    auto* show = new CaptureShow(options, frames, sink);
    show->run();
    const bool captured = show->succeeded();
    delete show;
    SDL_Quit();

    if (startupFailed())
        return 1;
    if (!captured)
        return fail(error.empty() ? "the capture stopped before its last frame" : error);
    if (options.output == CaptureOutput::Video && !video.finish(error))
        return fail(error);
    if (options.output == CaptureOutput::Storyboard) {
        RgbImage sheet;
        if (!assembleSheet(cells, storyboardColumns, LYN_LABEL_FONT, sheet, error) || !writePng(options.outFile, sheet, error))
            return fail(error);
    }
    std::printf("lyngsprett-capture: wrote %s\n",
                (options.output == CaptureOutput::Stills ? options.outDirectory : options.outFile).c_str());
    return 0;
}
