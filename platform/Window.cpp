/*
 * Creates, switches and tears down the SDL window and its GL context. Creation runs in a fixed
 * order: video subsystem, pixel format and context attributes, hidden window, optional full
 * screen, context, then showing the window. The window, context and videoStarted members record
 * how far it got, and destroy undoes just those parts in reverse.
 */
#include "platform/Window.h"

#include "platform/DisplayModes.h"

#include <SDL.h>

GLVersion glVersionForLevel(int32_t level)
{
    switch (level) {
    case 2: return {3, 1};
    case 3: return {3, 2};
    case 4: return {3, 3};
    case 5: return {4, 0};
    default: return {3, 0};
    }
}

namespace {

void requestPixelFormat(const WindowSettings& s)
{
    // 24 and 32 bit colour ask for 8 bits per channel, 16 bit for 5. SDL treats these sizes as
    // minimums, so a 5-6-5 format also qualifies.
    const int channelBits = s.colorBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, s.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, s.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    const GLVersion version = glVersionForLevel(s.glVersionLevel);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

} // namespace

Window::Window() = default;

Window::~Window()
{
    destroy();
}

bool Window::create(WindowSettings& settings, std::string& error)
{
    // SDL counts subsystem starts, so the flag pairs one start with one quit even if create runs
    // again.
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video output: ") + SDL_GetError();
            return false;
        }
        videoStarted = true;
    }
    SDL_DisableScreenSaver();
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    requestPixelFormat(settings);

    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (settings.resizable && !settings.fullscreen)
        flags |= SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              settings.width, settings.height, flags);
    if (!window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    if (settings.fullscreen && !enterFullscreen(settings))
        settings.fullscreen = false; // refused: a window of the same client size instead
    if (!settings.fullscreen && settings.alwaysOnTop)
        SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);

    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        const GLVersion v = glVersionForLevel(settings.glVersionLevel);
        // The message is built before destroy, whose own SDL calls could replace the error text.
        error = "cannot create an OpenGL " + std::to_string(v.major) + "." + std::to_string(v.minor)
              + " core context: " + SDL_GetError();
        destroy();
        return false;
    }
    SDL_ShowWindow(window);
    showCursor(false);
    if (settings.fullscreen)
        SDL_Delay(2000); // the display settles after a mode change
    return true;
}

bool Window::enterFullscreen(const WindowSettings& settings)
{
    // The zero format and refresh rate leave both open to SDL's choice.
    const SDL_DisplayMode wanted{0, settings.width, settings.height, 0, nullptr};
    SDL_DisplayMode mode;
    // SDL may offer a larger mode than the one wanted, for example 1024x768 for 1000x700. Only an
    // exact size and colour depth is accepted; otherwise the window is left as it was.
    if (!SDL_GetClosestDisplayMode(0, &wanted, &mode) || mode.w != settings.width || mode.h != settings.height
        || bitsPerPixelOfFormat(mode.format) != settings.colorBits)
        return false;
    return SDL_SetWindowDisplayMode(window, &mode) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

bool Window::toggleFullscreen(WindowSettings& settings)
{
    if (settings.fullscreen) {
        // The flag changes only after SDL agrees, so a refusal leaves settings in step with the
        // window.
        if (SDL_SetWindowFullscreen(window, 0) != 0)
            return false;
        settings.fullscreen = false;
        return true;
    }
    settings.fullscreen = enterFullscreen(settings);
    return settings.fullscreen;
}

void Window::releaseContext()
{
    if (!context)
        return;
    // The context is unbound while its window still exists, and the cleared pointer makes a second
    // call do nothing.
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
}

void Window::destroy()
{
    // The context goes before its window, and the video subsystem last. Each part is checked and
    // then reset, so the destructor can follow an explicit destroy.
    releaseContext();
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
}

void Window::setSwapInterval(bool verticalSync)
{
    SDL_GL_SetSwapInterval(verticalSync ? 1 : 0);
}

void Window::present()
{
    // Does nothing once the context has been released, even if the window is still open.
    if (window && context)
        SDL_GL_SwapWindow(window);
}

void Window::clientSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(window, &width, &height);
}

bool Window::takeEvent(SDL_Event& event)
{
    return SDL_PollEvent(&event) != 0;
}

bool Window::hasPendingEvent()
{
    // With a null pointer SDL reports whether an event is queued and leaves it there.
    return SDL_PollEvent(nullptr) != 0;
}

void Window::showCursor(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
