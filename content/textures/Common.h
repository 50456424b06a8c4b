// Shared by the texture groups: file naming and writing a material set, in which the
// colour picture, its "-spec" map, its "-height" field and its "-dot3" normal map (derived
// from that same height field) are written together so they always agree.
#pragma once

#include "content/gen/Dds.h"
#include "content/gen/Image.h"
#include "content/gen/ImageFiles.h"
#include "content/gen/Noise.h"
#include "content/gen/Paint.h"
#include "content/gen/Random.h"

#include <string>

struct MaterialSet {
    Image colour;
    Field height;   // [0, 1]
    Field specular; // [0, 1]
};

enum SetMembers : unsigned { SetColour = 1, SetSpec = 2, SetHeight = 4, SetDot3 = 8, SetAll = 15 };

// Writes base + ".jpg" (or colourFile when given, e.g. "face_ruins.png"), base + "-spec.jpg",
// base + "-height.jpg", base + "-dot3.jpg" for the members asked for.
bool writeSet(const std::string& dir, const std::string& base, const MaterialSet& set, unsigned members, float bumpStrength,
              bool tile = true, const std::string& colourFile = "");

inline std::string join(const std::string& dir, const std::string& name)
{
    return dir + "/" + name;
}

inline uint32_t seedOf(const char* name)
{
    return uint32_t(hashName(name));
}
