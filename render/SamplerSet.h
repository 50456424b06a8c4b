// SamplerSet: the textures a draw samples, each with the texture unit it goes to; the
// device binds a whole set at once. SamplerBinding fills a set by sampler name, using
// the units a program assigned when it was linked. Neither touches GL.
#pragma once

#include "render/Program.h"
#include "render/Texture.h"
#include "scene/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class SamplerSet : public Object {
public:
    struct Entry {
        Ref<Texture> texture;
        int32_t unit = 0;
    };

    // Appends; entries are never removed, and binding follows this order.
    void add(const Ref<Texture>& texture, int32_t unit) { entries.push_back({texture, unit}); }

    std::vector<Entry> entries;
};

// Building help for scenes: ties texture names to the units of one program.
struct SamplerBinding {
    // Takes the program and drops any set.
    void setProgram(const Ref<Program>& newProgram);
    // Starts a new, empty set.
    void newSet();
    // Appends (texture, the sampler's unit) when program, set and texture are present and
    // the program has an active sampler of that name; otherwise false and nothing changes.
    bool bind(const std::string& samplerName, const Ref<Texture>& texture);
    void clear();

    Ref<Program> program;
    Ref<SamplerSet> set;
};
