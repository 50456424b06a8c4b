// scene_stills NAME OUT_DIR WIDTHxHEIGHT BEAT... [--warmup BEATS]: renders the scheduled
// scene NAME at the given beats into OUT_DIR/<name>-BEAT.png, from the data folder in the
// working directory.
//
// Before each still the scene runs its updates at the show's frame step (1/60 s of music)
// from BEATS before it (16 by default; never before the scene's start, nor before the
// previous still, whose history it continues), so particles, rain and other effects with
// a history have one; only the last three frames are rendered.
#include "parts/Schedule.h"
#include "parts/bench/ShowHarness.h"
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
    std::fprintf(stderr, "usage: scene_stills NAME OUT_DIR WIDTHxHEIGHT BEAT... [--warmup BEATS]\n");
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
    float warmup = 16;
    std::vector<std::string> beats;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc)
            warmup = std::strtof(argv[++i], nullptr);
        else
            beats.push_back(argv[i]);
    }
    if (beats.empty())
        return usage();

    ShowHarness show(width, height);
    if (!show.ready()) {
        std::fprintf(stderr, "scene_stills: %s\n", show.error.c_str());
        return 1;
    }
    Ref<Part> scene = entry->make();
    if (!scene->init())
        return 1;
    float ranUpTo = entry->beats.start;
    for (const std::string& text : beats) {
        const float beat = std::strtof(text.c_str(), nullptr);
        const float lastRendered = beat - 0.1f;
        for (float b = std::max(ranUpTo, beat - warmup); b < lastRendered; b += beatsPerFrame)
            scene->update(b);
        // A few frames before the still, as in the show, so every double-buffered mesh
        // has been written.
        for (float b = lastRendered; b < beat; b += 0.05f)
            show.frame(*scene, b);
        show.frame(*scene, beat);
        ranUpTo = beat;
        RgbImage image(width, height);
        image.pixels = show.pixels();
        const std::string path = std::string(argv[2]) + "/" + lowerCase(entry->name) + "-" + text + ".png";
        std::string error;
        if (!writePng(path, image, error)) {
            std::fprintf(stderr, "scene_stills: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
