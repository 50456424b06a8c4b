// make_scenes GROUP MODELS_DIR SCENES_DIR: builds one scene's meshes and scene file.
// The same arguments always give the same bytes.
#include "content/scenes/Scenes.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_scenes GROUP MODELS_DIR SCENES_DIR\n");
        return 2;
    }
    const std::string group = argv[1], models = argv[2], scenes = argv[3];
    bool ok = false;
    if (group == "intro")
        ok = buildIntro(models, scenes);
    else if (group == "rudu")
        ok = buildRudu(models, scenes);
    else if (group == "rirazo")
        ok = buildRirazo(models, scenes);
    else if (group == "viroduverer")
        ok = buildViroduverer(models, scenes);
    else if (group == "diruv")
        ok = buildDiruv(models, scenes);
    else if (group == "davov")
        ok = buildDavov(models, scenes);
    else if (group == "sky")
        ok = buildSky(models);
    else
        std::fprintf(stderr, "make_scenes: unknown group %s\n", group.c_str());
    return ok ? 0 : 1;
}
