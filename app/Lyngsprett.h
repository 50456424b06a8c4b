// Lyngsprett: the demo itself. It fills the window settings, loads everything the show
// needs, schedules the Parts on the Timeline, turns the clock into a beat every frame,
// handles the authoring keys and tears everything down in order. Windowing and the main
// loop belong to the frame it derives from.
#pragma once

#include "app/ApplicationSDL.h"
#include "app/Authoring.h"
#include "pipeline/Font.h"
#include "render/Device.h"
#include "scene/Object.h"
#include "timeline/Part.h"
#include "timeline/Song.h"
#include "timeline/SoundDevice.h"

#include <vector>

// The music the show plays, relative to the folder it runs in.
extern const char* const showMusicFile;

// One row of the show's schedule: a Part's name, its beat range [start, end) and how to
// make it.
struct ScheduledPart {
    const char* name;
    float start;
    float end;
    Ref<Part> (*make)();
};

// The scenes in play order, each over its own range.
const std::vector<ScheduledPart>& showScenes();
// Every Part in the order it joins the Timeline: the scenes, then the Overlay over the
// whole show, so that it is drawn after the scene of the moment.
const std::vector<ScheduledPart>& showSchedule();
// The scene playing at a beat, or null where none does.
const ScheduledPart* sceneAt(float beat);

class Lyngsprett : public ApplicationAdapter {
public:
    bool configure() override;
    bool onInit() override;
    void onRelease() override;
    void onFrame() override;
    void onKeyDown(int32_t key, int32_t repeat) override;
    void onKeyUp(int32_t key, int32_t repeat) override;
    void onResize(int32_t width, int32_t height) override;

protected:
    // The show's clock is its music. A subclass may run it on another clock: openMusic
    // opens the audio output and loads the song (false ends the start-up), startMusic
    // plays it once everything is loaded, readBeat gives each frame's beat. Without a song
    // the authoring keys do nothing.
    virtual bool openMusic();
    virtual void startMusic();
    virtual float readBeat();

private:
    // Declared in the reverse of the order in which they die: the render device, the song,
    // the sound output, then the font.
    Ref<Font> font; // the read-out ("f")
    Ref<SoundDevice> soundDevice;
    Ref<Song> song;
    RenderContext device;
    bool showInfo = false;
    int32_t width = 1024;
    int32_t height = 768;
    float loopStart = 0;
    float loopEnd = 560;

    float previousBeat = 0;
    FpsRing fps;
};

// True when the GL vendor is not NVIDIA; scenes then leave out their shadow lights.
extern bool nonNvidiaGpu;
