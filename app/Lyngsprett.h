// Lyngsprett: the demo itself. It fills the window settings, loads everything the show
// needs, schedules the Parts on the Timeline, turns the clock into a beat every frame,
// handles the authoring keys and tears everything down in order. Windowing and the main
// loop belong to the frame it derives from.
#pragma once

#include "app/ApplicationSDL.h"
#include "app/Authoring.h"
#include "app/LiveAuthoring.h"
#include "app/ShowOptions.h"
#include "content/show/Show.h"
#include "pipeline/Font.h"
#include "render/Device.h"
#include "scene/Object.h"
#include "timeline/Part.h"
#include "timeline/Song.h"
#include "timeline/SoundDevice.h"

#include <memory>
#include <optional>

// The music the show plays, relative to the folder it runs in.
extern const char* const showMusicFile;

class Lyngsprett : public ApplicationAdapter {
public:
    // Without options (no command line) the setup dialog fills the window settings.
    explicit Lyngsprett(ShowOptions options = {}) : showOptions(std::move(options)) {}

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
    // The music playing, if it is open.
    const Song* music() const { return song.get(); }

private:
    ShowOptions showOptions;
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
    float loopEnd = showLength;

    float previousBeat = 0;
    std::optional<float> seekedTo; // by a key since the last frame
    FpsRing fps;
    std::unique_ptr<LiveAuthoring> authoring; // only with --author
};
