// diruv_stills OUT_DIR WIDTHxHEIGHT BEAT...: renders Diruv at the given beats into
// OUT_DIR/diruv-BEAT.png, from the data folder in the working directory.
#include "parts/Diruv.h"
#include "parts/bench/ShowHarness.h"
#include "tools/capture/Image.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc < 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: diruv_stills OUT_DIR WIDTHxHEIGHT BEAT...\n");
        return 2;
    }
    ShowHarness show(width, height);
    if (!show.ready()) {
        std::fprintf(stderr, "diruv_stills: %s\n", show.error.c_str());
        return 1;
    }
    Ref<Diruv> diruv(new Diruv);
    if (!diruv->init())
        return 1;
    for (int i = 3; i < argc; ++i) {
        const float beat = std::strtof(argv[i], nullptr);
        // A few frames before the still, as in the show, so every double-buffered mesh
        // has been written.
        for (float b = beat - 0.1f; b < beat; b += 0.05f)
            show.frame(*diruv, b);
        show.frame(*diruv, beat);
        RgbImage image(width, height);
        image.pixels = show.pixels();
        const std::string path = std::string(argv[1]) + "/diruv-" + argv[i] + ".png";
        std::string error;
        if (!writePng(path, image, error)) {
            std::fprintf(stderr, "diruv_stills: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
