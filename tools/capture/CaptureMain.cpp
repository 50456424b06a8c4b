// lyngsprett-capture: renders the show headless at a fixed frame rate into PNG stills,
// a labelled storyboard sheet or an H.264 video with the music. It reads the show's data
// folder, beside it or installed, like the show, from wherever it is started.
#include "parts/ShowPosition.h"
#include "tools/capture/CaptureShow.h"
#include "platform/StopSignals.h"
#include "tools/capture/VideoEncoder.h"

#include "platform/ProgramFolder.h"
#include "platform/StartupFailure.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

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

// An output file that cannot be written is found before the show is loaded: the file is
// created and removed again. (A video is written beside it first, in the same folder.)
bool canWrite(const std::string& path, std::string& error)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file < 0 && errno != EEXIST) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (file >= 0) {
        close(file);
        unlink(path.c_str());
    }
    return true;
}

// The output names as the user meant them, before the program moves to its own folder.
void makeOutputsAbsolute(CaptureOptions& o)
{
    if (!o.outDirectory.empty())
        o.outDirectory = std::filesystem::absolute(o.outDirectory).string();
    if (!o.outFile.empty())
        o.outFile = std::filesystem::absolute(o.outFile).string();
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
        std::fputs(captureUsage.c_str(), stdout);
        return 0;
    }
    if (options.list) {
        std::fputs(scheduleListing().c_str(), stdout);
        return 0;
    }

    makeOutputsAbsolute(options);
    if (!enterDataFolder(error))
        return fail(error);
    if (options.output == CaptureOutput::Stills) {
        std::error_code failure;
        std::filesystem::create_directories(options.outDirectory, failure);
        if (failure)
            return fail("cannot create " + options.outDirectory + ": " + failure.message());
    } else if (!canWrite(options.outFile, error)) {
        return fail(error);
    }
    const std::vector<int64_t> frames = requestedFrames(options);
    if (frames.empty())
        return fail("no frame lies between --from and --to at this frame rate");
    catchStopSignals("lyngsprett-capture");
    std::fputs("lyngsprett-capture: loading the show\n", stderr);
    // ffmpeg starts with the first frame, once the show has loaded.
    VideoEncoder video;
    const auto startVideo = [&] {
        const double musicOffset = beatOfFrame(frames.front(), options.fps) * 60.0 / double(showTempo);
        return video.start(options.outFile, showMusicFile, musicOffset, options.width, options.height, options.fps,
                           error);
    };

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
            if (!video.started() && !startVideo())
                return false;
            if (!video.write(image) && !stopSignal())
                error = "ffmpeg stopped taking frames";
            return error.empty() && !stopSignal();
        }
        return false;
    };

    auto* show = new CaptureShow(options, frames, sink);
    show->showProgress(stderr, isatty(STDERR_FILENO));
    show->run();
    const bool captured = show->succeeded();
    const int64_t drawn = show->framesDrawn(), planned = show->framesPlanned();
    delete show;
    SDL_Quit();

    if (startupFailed())
        return 1;
    // A stop signal may come while frames are drawn or while the output is finished.
    const auto stopped = [&] {
        video.abandon();
        std::fprintf(stderr, "lyngsprett-capture: stopped by %s after %lld of %lld frames; %s\n",
                     stopSignalName(stopSignal()), (long long)drawn, (long long)planned,
                     options.output == CaptureOutput::Stills ? "the stills written so far are complete"
                                                             : "nothing was written");
        return 128 + stopSignal();
    };
    if (stopSignal())
        return stopped();
    if (!captured)
        return fail(error.empty() ? "the capture stopped before its last frame" : error);
    if (options.output == CaptureOutput::Video && !video.finish(error))
        return stopSignal() ? stopped() : fail(error);
    if (options.output == CaptureOutput::Storyboard) {
        RgbImage sheet;
        if (!assembleSheet(cells, storyboardColumns, LYN_LABEL_FONT, sheet, error))
            return fail(error);
        if (stopSignal())
            return stopped();
        if (!writePng(options.outFile, sheet, error))
            return fail(error);
    }
    std::printf("lyngsprett-capture: wrote %s\n",
                (options.output == CaptureOutput::Stills ? options.outDirectory : options.outFile).c_str());
    return 0;
}
