// scene_stills NAME OUT_DIR WIDTHxHEIGHT BEAT... [--warmup BEATS] [--fps N]: renders the
// scheduled scene NAME at the given beats into OUT_DIR/<name>-BEAT.png, from the data
// folder in the working directory, without loading the rest of the show.
//
// Before each still the scene and the Overlay draw every frame at N frames a second (30
// by default) from BEATS before it (16 by default; never before the scene's start, nor
// before the previous still, whose history it continues), on the capture's frame clock.
// So a still is the frame the show shows at that beat when played from the warm-up's
// start: with a warm-up back to the scene's start, the frame lyngsprett-capture writes.
#include "parts/Schedule.h"
#include "parts/bench/ShowHarness.h"
#include "pipeline/Overlay.h"
#include "tools/capture/CapturePlan.h"
#include "tools/capture/Image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: scene_stills NAME OUT_DIR WIDTHxHEIGHT BEAT... [--warmup BEATS] [--fps N]\n");
    return 2;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc < 5 || std::sscanf(argv[3], "%dx%d", &width, &height) != 2)
        return usage();
    const ScheduledPart* entry = sceneNamed(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "scene_stills: no scene \"%s\" on the schedule\n", argv[1]);
        return 2;
    }
    double warmup = 16;
    int fps = 30;
    std::vector<std::string> beats;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc)
            warmup = std::strtod(argv[++i], nullptr);
        else if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc)
            fps = std::atoi(argv[++i]);
        else
            beats.push_back(argv[i]);
    }
    if (beats.empty() || fps <= 0)
        return usage();
    std::vector<int64_t> frames;
    for (const std::string& text : beats)
        frames.push_back(stillFrame(std::strtod(text.c_str(), nullptr), fps));
    const double sceneStart = entry->beats.start;
    FrameWalk walk(planCapture(frames, fps, [&](double beat) { return std::max(sceneStart, beat - warmup); }));

    ShowHarness show(width, height);
    if (!show.ready()) {
        std::fprintf(stderr, "scene_stills: %s\n", show.error.c_str());
        return 1;
    }
    Ref<Part> scene = entry->make();
    Ref<Part> overlay(new Overlay);
    if (!scene->init() || !overlay->init())
        return 1;
    for (; !walk.done(); walk.next()) {
        show.frame({scene.get(), overlay.get()}, float(beatOfFrame(walk.frame(), fps)));
        if (!walk.kept())
            continue;
        RgbImage image(width, height);
        image.pixels = show.pixels();
        // Several beats may fall on one frame; each gets its file.
        for (size_t i = 0; i < beats.size(); ++i) {
            if (frames[i] != walk.frame())
                continue;
            const std::string path = std::string(argv[2]) + "/" + lowerCase(entry->name) + "-" + beats[i] + ".png";
            std::string error;
            if (!writePng(path, image, error)) {
                std::fprintf(stderr, "scene_stills: %s\n", error.c_str());
                return 1;
            }
        }
    }
    return 0;
}
