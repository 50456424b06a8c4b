// make_scene_GROUP MODELS_DIR SCENES_DIR FILE...: builds one scene group's meshes and
// scene file; FILE... are the paths the build lists for it, which must all be written.
// The same arguments always give the same bytes.
//
// Every group is a program of its own: this file compiled with LYN_SCENE_GROUP naming the
// group's function (Scenes.h) and linked with that group's source alone, so a change to
// one scene's generator rebuilds and re-runs that scene only.
#include "content/scenes/Scenes.h"

#include "content/gen/FileWriting.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MODELS_DIR SCENES_DIR FILE...\n", argv[0]);
        return 2;
    }
    const std::string models = argv[1], scenes = argv[2];
    const std::vector<std::string> files(argv + 3, argv + argc);
    return writeListedFiles(files, [&] { return LYN_SCENE_GROUP(models, scenes); }) ? 0 : 1;
}
