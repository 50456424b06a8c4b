#include "app/Lyngsprett.h"

#include "app/SetupDialogView.h"
#include "parts/Schedule.h"
#include "parts/ShowResources.h"
#include "platform/GLCapabilities.h"
#include "platform/KeyCodes.h"
#include "platform/StartupFailure.h"
#include "render/Device.h"
#include "timeline/Timeline.h"

#include <cmath>
#include <utility>

const char* const showMusicFile = "data/music/Haustdans-Tone_Smed.mp3";

namespace {

constexpr double showSeconds = showLength / showTempo * 60;

// How far ahead of the play position each frame makes sure the music is decoded.
constexpr uint32_t bufferUpdateMilliseconds = 200;

} // namespace

bool Lyngsprett::configure()
{
    WindowSettings record;
    record.title = "Lyngsprett / Tindesol";
    record.width = 1024;
    record.height = 768;
    record.fullscreen = false;
    record.verticalSync = false;
    record.alwaysOnTop = false;
    record.resizable = false;
    record.glVersionLevel = 4;
    if (!showOptions.useDialog) {
        applyShowOptions(showOptions, record);
        settings = record;
        return true;
    }
    const SetupResult result = runSetupDialog(record);
    settings = record;
    // A dialog that could not be shown leaves the record as filled above.
    return result != SetupCancelled;
}

bool Lyngsprett::onInit()
{
    if (!openMusic())
        return false;

    device = new Device;

    if (!openShowResources(settings.width, settings.height, showOptions.shadows))
        return false;

    Timeline& timeline = Timeline::instance();
    for (const ScheduledPart& entry : showSchedule())
        timeline.add(entry.make(), entry.beats.start, entry.beats.end);
    if (!timeline.initAll())
        return false;

    font = new Font;
    if (!font->load("data/fonts/consola.ttf", 12)) {
        reportStartupFailure("cannot load the read-out font data/fonts/consola.ttf");
        return false;
    }

    if (showOptions.author) {
        authoring = std::make_unique<LiveAuthoring>(showOptions.authorFolder.empty() ? "data" : showOptions.authorFolder);
        if (!authoring->watching()) {
            reportStartupFailure("cannot watch for changes: %s", authoring->error().c_str());
            return false;
        }
    }

    startMusic();
    loopStart = 0;
    loopEnd = showLength;
    return true;
}

bool Lyngsprett::openMusic()
{
    soundDevice = new SoundDevice;
    if (!soundDevice->open()) {
        reportStartupFailure("cannot open the audio output");
        return false;
    }
    std::string error;
    song = Song::load(showMusicFile, *soundDevice, &error);
    if (!song) {
        reportStartupFailure("the music file \"%s\" %s", showMusicFile, error.c_str());
        return false;
    }
    // The music is the show's clock: a show longer than its music would never end.
    const double seconds = AudioStream::bytesToSeconds(song->stream().length());
    if (seconds < showSeconds) {
        reportStartupFailure("the music file \"%s\" ends early: %.1f s of the show's %.0f s", showMusicFile, seconds,
                             showSeconds);
        return false;
    }
    song->setTempo(showBeatRate);
    return true;
}

void Lyngsprett::startMusic()
{
    song->play();
    if (showOptions.from > 0)
        song->seek(showOptions.from);
    previousBeat = showOptions.from;
}

float Lyngsprett::readBeat()
{
    return song->update();
}

void Lyngsprett::onRelease()
{
    authoring.reset();
    Timeline::destroyInstance();
    closeShowResources();
    font.reset();
    device.reset();
    song.reset();
    soundDevice.reset();
}

void Lyngsprett::onFrame()
{
    const float beat = readBeat();
    seekedTo.reset();
    const float advance = static_cast<float>(std::fabs(double(beat) - double(previousBeat)));
    previousBeat = beat;
    if (soundDevice)
        soundDevice->update(bufferUpdateMilliseconds);
    // Saved files are rebuilt before the reset, as the start-up builds before the first frame.
    if (authoring)
        authoring->update(*device);
    device->reset();

    device->clearTarget({0, 0, 0, 0});

    const bool running = Timeline::instance().renderAt(device, beat);
    fps.addFrame(advance, showBeatRate);
    if (showInfo && font) {
        const float white[4] = {1, 1, 1, 1};
        font->begin(device, white);
        device->setMatrix(MatrixSlot::Projection, pixelProjection(width, height));
        font->print(16, float(height - 32), "FPS %.0f\n", fps.mean());
        font->printLine(16, float(height - 16), positionReadout(beat).c_str());
        if (authoring) {
            const std::string status = authoring->statusLine();
            if (!status.empty())
                font->printLine(16, float(height - 48), status.c_str());
        }
        font->end();
    }
    if (!running)
        requestQuit();
}

void Lyngsprett::onKeyDown(int32_t key, int32_t repeat)
{
    if (!song)
        return;
    // Right after a seek the music is heard where it was for the output's latency; a key
    // taken before the next frame goes on from the seek's target, so a burst of keys
    // lands where the keys say.
    const std::optional<float> lastSeek = std::exchange(seekedTo, std::nullopt);
    const float base = seekBase(lastSeek ? *lastSeek : song->update());
    switch (key) {
    case KeyCode::Space: song->togglePause(); break;
    case '1': loopStart = std::floor(song->update()); break;
    case '2': loopEnd = std::floor(song->update()); break;
    case 'L':
    case 'l': {
        const LoopRange loop = orderedLoop({loopStart, loopEnd});
        loopStart = loop.start;
        loopEnd = loop.end;
        song->setLoop(loopStart, loopEnd);
        break;
    }
    case 'R':
    case 'r': {
        // Widens the loop past the end of the music and plays on from where it was.
        const float current = song->update();
        loopStart = 0;
        loopEnd = 632;
        song->setLoop(loopStart, loopEnd);
        song->seek(current);
        break;
    }
    default:
        if ((seekedTo = seekTarget(key, base, repeat)))
            song->seek(*seekedTo);
    }
}

void Lyngsprett::onKeyUp(int32_t key, int32_t)
{
    if (key == KeyCode::Escape)
        requestQuit();
    else if (key == 'f')
        showInfo = !showInfo;
}

void Lyngsprett::onResize(int32_t newWidth, int32_t newHeight)
{
    width = newWidth;
    height = newHeight;
}
