#include "parts/Schedule.h"

#include "parts/Davov.h"
#include "parts/Diruv.h"
#include "parts/Intro.h"
#include "parts/Rirazo.h"
#include "parts/Rudu.h"
#include "parts/Viroduverer.h"
#include "pipeline/Overlay.h"

#include <strings.h>

namespace {

template <class T>
Ref<Part> make()
{
    return Ref<Part>(new T);
}

} // namespace

const std::vector<ScheduledPart>& showScenes()
{
    // {name, beats, make<Class>}, in play order.
    static const std::vector<ScheduledPart> scenes = {
        {"Intro", introRange, make<Intro>},
        {"Rudu", ruduRange, make<Rudu>},
        {"Rirazo", rirazoRange, make<Rirazo>},
        {"Viroduverer", viroduvererRange, make<Viroduverer>},
        {"Diruv", diruvRange, make<Diruv>},
        {"Davov", davovRange, make<Davov>},
    };
    return scenes;
}

const std::vector<ScheduledPart>& showSchedule()
{
    static const std::vector<ScheduledPart> schedule = [] {
        std::vector<ScheduledPart> rows = showScenes();
        rows.push_back({"Overlay", showRange, make<Overlay>});
        return rows;
    }();
    return schedule;
}

const ScheduledPart* sceneAt(float beat)
{
    for (const ScheduledPart& scene : showScenes())
        if (scene.beats.contains(beat))
            return &scene;
    return nullptr;
}

const ScheduledPart* sceneNamed(const char* name)
{
    for (const ScheduledPart& scene : showScenes())
        if (strcasecmp(scene.name, name) == 0)
            return &scene;
    return nullptr;
}
