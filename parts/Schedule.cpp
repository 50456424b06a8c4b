/*
 * Holds the table of scenes and answers searches in it by beat, name or scene file. Both tables
 * are built on first use and then stay for the rest of the run, so the row pointers handed out
 * remain valid. The searches cover the scenes only and never return the Overlay.
 */
#include "parts/Schedule.h"

#include "content/show/Davov.h"
#include "content/show/Diruv.h"
#include "content/show/Intro.h"
#include "content/show/Rirazo.h"
#include "content/show/Rudu.h"
#include "content/show/Viroduverer.h"
#include "parts/Davov.h"
#include "parts/Diruv.h"
#include "parts/Intro.h"
#include "parts/Rirazo.h"
#include "parts/Rudu.h"
#include "parts/Viroduverer.h"
#include "pipeline/Overlay.h"

#include <strings.h>

namespace {

// Gives every class a function of the one type that a row can store. T needs a constructor without
// arguments.
template <class T>
Ref<Part> make()
{
    return Ref<Part>(new T);
}

} // namespace

const std::vector<ScheduledPart>& showScenes()
{
    // {name, beats, make<Class>, scene file}, in play order.
    static const std::vector<ScheduledPart> scenes = {
        {"Intro", introRange, make<Intro>, intro::sceneFile},
        {"Rudu", ruduRange, make<Rudu>, rudu::sceneFile},
        {"Rirazo", rirazoRange, make<Rirazo>, rirazo::sceneFile},
        {"Viroduverer", viroduvererRange, make<Viroduverer>, viroduverer::sceneFile},
        {"Diruv", diruvRange, make<Diruv>, diruv::sceneFile},
        {"Davov", davovRange, make<Davov>, davov::sceneFile},
    };
    return scenes;
}

const std::vector<ScheduledPart>& showSchedule()
{
    static const std::vector<ScheduledPart> schedule = [] {
        // A copy, so adding the Overlay leaves the scene table unchanged.
        std::vector<ScheduledPart> rows = showScenes();
        rows.push_back({"Overlay", showRange, make<Overlay>, nullptr});
        return rows;
    }();
    return schedule;
}

const ScheduledPart* sceneAt(float beat)
{
    // The first match wins, so overlapping ranges would go to the earlier scene.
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

const ScheduledPart* sceneReading(const std::string& sceneFile)
{
    // Compares letter case, unlike sceneNamed. Only showScenes will do here, as the Overlay's null
    // file name cannot be compared with a string.
    for (const ScheduledPart& scene : showScenes())
        if (sceneFile == scene.sceneFile)
            return &scene;
    return nullptr;
}
