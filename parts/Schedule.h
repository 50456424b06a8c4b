// The show's schedule: which Part plays over which beats, as a table the application
// loads onto the Timeline and the capture labels its frames with. The ranges themselves
// are the show's numbers (content/show/Show.h); playing the Parts is the Timeline's job.
#pragma once

#include "content/show/Show.h"
#include "timeline/Part.h"

#include <string>
#include <vector>

// One row: a Part's name, its beats, how to make it, and the scene file it reads (under
// "scenes/" of the data folder; null for a Part that reads none).
struct ScheduledPart {
    const char* name;
    BeatRange beats;
    Ref<Part> (*make)();
    const char* sceneFile;
};

// The scenes in play order, each over its own range.
const std::vector<ScheduledPart>& showScenes();
// Every Part in the order it joins the Timeline: the scenes, then the Overlay over the
// whole show, so that it is drawn after the scene of the moment.
const std::vector<ScheduledPart>& showSchedule();
// The scene playing at a beat, or null where none does.
const ScheduledPart* sceneAt(float beat);
// The scene of that name, in any letter case ("davov", "Davov"), or null.
const ScheduledPart* sceneNamed(const char* name);
// The scene that reads the scene file of that name ("diruv.lws"), or null.
const ScheduledPart* sceneReading(const std::string& sceneFile);
