// The texture groups of make_textures. Each writes its files into `dir` and returns
// false when one could not be written. `fonts` are the lettering and sign faces.
#pragma once

#include <string>

struct Fonts {
    std::string lettering; // old script, for the intro's words
    std::string sign;      // plain bold sans, for the road sign
};

bool paintMaterials(const std::string& dir);
bool paintFolk(const std::string& dir, const Fonts& fonts);
bool paintFigures(const std::string& dir);
bool paintEffects(const std::string& dir);
bool paintCubes(const std::string& dir);
