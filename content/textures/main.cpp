// make_textures GROUP DIR LETTERING_FONT SIGN_FONT: paints one group of the show's
// textures into DIR. The same arguments always give the same bytes.
#include "content/textures/Textures.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_textures GROUP DIR LETTERING_FONT SIGN_FONT\n");
        return 2;
    }
    const char* group = argv[1];
    const std::string dir = argv[2];
    const Fonts fonts{argv[3], argv[4]};
    bool ok = false;
    if (!std::strcmp(group, "materials"))
        ok = paintMaterials(dir);
    else if (!std::strcmp(group, "folk"))
        ok = paintFolk(dir, fonts);
    else if (!std::strcmp(group, "figures"))
        ok = paintFigures(dir);
    else if (!std::strcmp(group, "effects"))
        ok = paintEffects(dir);
    else if (!std::strcmp(group, "cubes"))
        ok = paintCubes(dir);
    else
        std::fprintf(stderr, "make_textures: unknown group %s\n", group);
    return ok ? 0 : 1;
}
