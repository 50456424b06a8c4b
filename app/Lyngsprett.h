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

class Lyngsprett : public ApplicationAdapter {
public:
    bool configure() override;
    bool onInit() override;
    void onRelease() override;
    void onFrame() override;
    void onKeyDown(int32_t key, int32_t repeat) override;
    void onKeyUp(int32_t key, int32_t repeat) override;
    void onResize(int32_t width, int32_t height) override;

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
