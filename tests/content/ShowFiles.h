// The names of every file the show reads from its data folder, in the order the show
// loads them. The registries hold the same lists; these copies let the content tests
// check the folder on their own.
#pragma once

#include <string>
#include <vector>

namespace show {

// Built on the first call and returned by reference on every later one. Because the function is
// inline, all translation units share one vector. The 107 entries equal the image file count the
// fill-step test expects of the texture registry, so a name added to the registry has to be added
// here and to that count.
inline const std::vector<std::string>& textureNames()
{
    // Bare file names with their extension and no folder, so a caller puts the directory in front.
    // The spelling, including case as in PlantsCube512.dds, has to match the disk exactly on a
    // case-sensitive file system.
    static const std::vector<std::string> names = {
        "pattern_01.png", "pattern_02.png", "pattern_03.png", "branch.png", "branch-2.png", "intro_text.png", "water-dot3.jpg",
        "waterbump2.jpg", "riverbottom.jpg", "riverbottom-dot3.jpg", "flow.png", "rosemaling_river.png", "rosemaling_river-dot3.png",
        "fele_sadel.png", "fele_sadel-dot3.png", "water_particle.png", "water_particle-dot3.png", "foam.jpg", "iron02.jpg",
        "iron02-spec.jpg", "iron02-dot3.jpg", "iron03.jpg", "iron04.jpg", "iron04-dot3.jpg", "white.png", "black.png", "blue.png",
        "simple_dot3.jpg", "pointlight.png", "bubble1.jpg", "bubble2.jpg", "dust.png", "dust_inv.png", "perlin_noise_seamless.jpg",
        "rosemaling-flow-dot3.png", "grass_strands.png", "oat_texture.png", "cubelight_cube.dds", "PlantsCube512.dds",
        "skog_cubemap.dds", "road01.jpg", "road02.jpg", "road-dot3.jpg", "sand.jpg", "sand-spec.jpg", "sand-dot3.jpg", "sand2.jpg",
        "stort_veiskilt.jpg", "gudbrandsdal.png", "gudbrandsdal-spec.png", "gudbrandsdal-dot3.png", "ansikter.jpg",
        "ansikter-spec.jpg", "ansikter-height.jpg", "ansikter-dot3.jpg", "floor.jpg", "floor-spec.jpg", "floor-dot3.jpg", "dome.jpg",
        "dome-spec.jpg", "dome-height.jpg", "dome-dot3.jpg", "cracking.jpg", "leaf.png", "leaf-spec.jpg", "leaf-dot3.jpg",
        "engel.jpg", "engel-spec.jpg", "engel-height.jpg", "engel-dot3.jpg", "face.jpg", "face-spec.jpg", "face-height.jpg",
        "face-dot3.jpg", "face_ruins.png", "face_ruins-spec.jpg", "face_ruins-height.jpg", "face_ruins-dot3.jpg",
        "face_ruins_2.png", "face_ruins_2-spec.jpg", "face_ruins_2-height.jpg", "face_ruins_2-dot3.jpg", "gargoyles-01.jpg",
        "gargoyles-01-spec.jpg", "gargoyles-01-height.jpg", "gargoyles-01-dot3.jpg", "gargoyles-02.jpg", "gargoyles-02-spec.jpg",
        "gargoyles-02-height.jpg", "gargoyles-02-dot3.jpg", "snowground.jpg", "snowground-spec.jpg", "snowground-height.jpg",
        "snowground-dot3.jpg", "wall.jpg", "wall-spec.jpg", "wall-height.jpg", "wall-dot3.jpg", "banken.jpg", "banken-spec.jpg",
        "banken-height.jpg", "banken-dot3.jpg", "felemann.png", "raindrop.png", "smoke_gradient.png", "displace_lines.jpg",
        "overlay_1.png"};
    return names;
}

// Nine names, the same number the fill-step test expects in the mesh registry. The reference stays
// valid until static objects are destroyed, so callers can keep it without copying.
inline const std::vector<std::string>& meshNames()
{
    // Initialised once even if several threads make the first call together; being const, it can
    // then be read without a lock.
    static const std::vector<std::string> names = {"patternsA-1.rmsh", "ruduA-1.rmsh",    "rirazoA-1.rmsh",
                                                   "viroduvererA-1.rmsh", "diruvA-1.rmsh", "davovA-1.rmsh",
                                                   "harvesterA-1.rmsh", "minnesteinA-1.rmsh", "sky-1.rmsh"};
    return names;
}

// Works like the two lists above, but for the scene files. No test shown here counts these six
// names, so a change in their number is not caught by the fill-step test.
inline const std::vector<std::string>& sceneNames()
{
    static const std::vector<std::string> names = {"intro.lws", "rudu.lws", "rirazo.lws", "viroduverer.lws", "diruv.lws", "davov.lws"};
    return names;
}

} // namespace show
