/*
 * Creates the single Timeline on first use and walks its list in stored order to initialise,
 * update and draw Parts.
 */
#include "timeline/Timeline.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace {
std::unique_ptr<Timeline> theTimeline;
}

Timeline& Timeline::instance()
{
    if (!theTimeline)
        theTimeline.reset(new Timeline);
    return *theTimeline;
}

void Timeline::destroyInstance()
{
    theTimeline.reset();
}

void Timeline::add(const Ref<Part>& part, float start, float end)
{
    auto place = list.begin();
    // With entries starting at 0 and 32, a Part for [0, 16) goes between them; one for [0, 32)
    // goes last, as 32 is not beyond 32.
    while (place != list.end() && !(double(place->start) > double(end)))
        ++place;
    list.insert(place, PartEntry{start, end, part});
}

bool Timeline::initAll()
{
    for (PartEntry& entry : list)
        if (!entry.part->init())
            return false;
    return true;
}

bool Timeline::replace(const Ref<Part>& fresh)
{
    const Part& kind = *fresh;
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [&kind](const PartEntry& listed) { return typeid(*listed.part) == typeid(kind); });
    if (entry == list.end() || !fresh->init())
        return false;
    // This reference keeps the old Part alive until release returns, after its entry has let go.
    const Ref<Part> old = entry->part;
    entry->part = fresh;
    old->release();
    return true;
}

bool Timeline::renderAt(RenderContext& context, float beat)
{
    if (beat < 0)
        return true;
    int active = 0;
    for (PartEntry& entry : list) {
        // At beat 16, [0, 16) has ended and [16, 32) begins, so adjoining Parts never overlap.
        if (double(beat) >= double(entry.start) && double(beat) < double(entry.end)) {
            entry.part->update(beat);
            entry.part->render(context, beat);
            ++active;
        }
    }
    return active > 0;
}
