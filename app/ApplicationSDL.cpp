#include "app/ApplicationSDL.h"

#include "platform/GLCapabilities.h"
#include "platform/InputEvent.h"
#include "platform/StartupFailure.h"
#include "platform/StopSignals.h"
#include "platform/ThreadPlacement.h"
#include "render/GL.h"

#include <SDL.h>

ApplicationSDL::ApplicationSDL()
{
    raisePriority();
}

ApplicationSDL::~ApplicationSDL() = default;

bool ApplicationSDL::run()
{
    if (!configure() || !initialize())
        return false;
    // Loading is over: from here on a stop signal lets the frame in hand finish.
    deferStopSignals();
    while (pumpMessages()) {
        if (window.exists() && window.hasContext()) {
            onFrame();
            swapBuffers();
        }
    }
    return true;
}

bool ApplicationSDL::pumpMessages()
{
    // Everything queued until now, in order: at a few frames a second, one event per frame
    // let a burst of keys pile up in front of Escape and the close button. Events queued
    // while these are handled wait for the next frame.
    do {
        if (!pumpMessage())
            return false;
    } while (window.hasPendingEvent());
    return true;
}

bool ApplicationSDL::initialize()
{
    settings.samples = 1; // the window never multisamples, whatever the setup chose
    std::string error;
    if (!window.create(settings, error)) {
        reportStartupFailure("%s", error.c_str());
        return false;
    }
    int width = 0, height = 0;
    window.clientSize(width, height);
    onResize(width, height);

    if (!checkContext()) {
        window.showCursor(true);
        window.destroy();
        return false;
    }
    window.setSwapInterval(settings.verticalSync);
    prepareContext();
    ensureGLDispatch();

    if (!onInit()) {
        window.showCursor(true);
        destroyWindow();
        return false;
    }
    // Pinned only now: threads the GL driver and the audio layer started during start-up
    // would otherwise inherit the single-processor mask and share the spinning core.
    pinToFirstProcessor();
    return true;
}

bool ApplicationSDL::checkContext()
{
    std::string error;
    if (!loadGLEntryPoints(error)) {
        reportStartupFailure("cannot load the OpenGL entry points: %s", error.c_str());
        return false;
    }
    const std::vector<std::string> missing = missingFeatures(queryCapabilities(), settings.glVersionLevel);
    for (const std::string& feature : missing)
        reportStartupFailure("the OpenGL context lacks %s", feature.c_str());
    return missing.empty();
}

void ApplicationSDL::shutdown()
{
    onRelease();
}

bool ApplicationSDL::pumpMessage()
{
    SDL_Event event;
    if (!quitPosted && window.takeEvent(event))
        dispatch(translateEvent(event));
    // A requested close and SIGINT or SIGTERM (noted by their handler) take the close path
    // at once, ahead of whatever is still queued.
    if (closeRequested || stopSignal())
        destroyWindow();
    return !quitPosted;
}

void ApplicationSDL::dispatch(const InputEvent& e)
{
    switch (e.type) {
    case InputType::MouseMove: onMouseMove(e.x, e.y); break;
    case InputType::MouseDown: onMouseDown(e.x, e.y, e.button); break;
    case InputType::MouseUp: onMouseUp(e.x, e.y, e.button); break;
    case InputType::KeyDown: onKeyDown(e.key, e.repeat); break;
    case InputType::KeyUp: onKeyUp(e.key, e.repeat); break;
    case InputType::Activate: onActivate(); break;
    case InputType::Deactivate: onDeactivate(); break;
    case InputType::Resize: onResize(e.width, e.height); break;
    case InputType::Close: destroyWindow(); break;
    case InputType::ToggleFullscreen: window.toggleFullscreen(settings); break;
    case InputType::None: break;
    }
}

void ApplicationSDL::destroyWindow()
{
    if (!window.exists())
        return;
    shutdown();
    pacer.release();
    window.destroy();
    // A later run in this process (tests, benchmarks) would otherwise start its GL
    // driver's threads on the one processor this thread was pinned to.
    allowAllProcessors();
    quitPosted = true;
}

void ApplicationSDL::swapBuffers()
{
    window.present();
    pacer.frameEnded();
}

void ApplicationSDL::requestQuit()
{
    closeRequested = true;
}

void* ApplicationSDL::windowHandle()
{
    return window.handle();
}
