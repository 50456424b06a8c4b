// Timeline: the process-wide, ordered list of Parts with the half-open beat range
// [start, end) in which each is active. It updates and draws the active Parts each frame;
// it knows nothing of clocks or music, the caller hands it the beat.
#pragma once

#include "timeline/Part.h"

#include <list>

struct PartEntry {
    float start;
    float end;
    Ref<Part> part;
};

class Timeline {
public:
    static Timeline& instance();
    // Drops every entry (and so the Timeline's reference to each Part) and the instance.
    static void destroyInstance();

    // Inserted before the first entry that starts strictly after this one ends, else appended.
    void add(const Ref<Part>& part, float start, float end);
    // Initialises every Part in list order; stops at the first that fails.
    bool initAll();
    // Updates then draws each Part active at the beat. True while the show runs: for a
    // negative beat (music not yet audible), or when at least one Part was active.
    bool renderAt(RenderContext& context, float beat);

    // Live rebuild of one Part: initialises `fresh` and, only when that succeeds, puts it
    // in the place of the first listed Part of the same class (range and order kept) and
    // releases the old one. False, with the old Part untouched and still playing, when
    // `fresh` does not initialise or no listed Part is of its class (then `fresh` is not
    // initialised at all).
    bool replace(const Ref<Part>& fresh);

    const std::list<PartEntry>& entries() const { return list; }

private:
    Timeline() = default;
    std::list<PartEntry> list;
};
