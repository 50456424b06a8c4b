// Writes the show's music: composes the score, renders it and encodes it as MP3.
// Usage: make_soundtrack OUTPUT.mp3
#include "content/music/Mp3Writer.h"
#include "content/music/Soundtrack.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_soundtrack OUTPUT.mp3\n");
        return 2;
    }
    const std::vector<int16_t> samples = renderSoundtrack(composeSoundtrack());
    std::vector<uint8_t> file;
    std::string error;
    if (!encodeMp3(samples, Mp3Settings(), file, error) || !writeFile(argv[1], file, error)) {
        std::fprintf(stderr, "make_soundtrack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
