// The application frame on a real headless window: the order of the lifecycle calls,
// the close paths and the failure path.
#include "app/ApplicationSDL.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// An application that logs the frame's calls and injects input from its frames.
class RecordingApp : public ApplicationAdapter {
public:
    std::vector<std::string> log;
    bool configureResult = true;
    bool initResult = true;
    int framesBeforeInput = 2;
    SDL_Event input{};
    bool contextCurrentAtRelease = false;
    GLint major = 0, minor = 0, profile = 0, flags = 0;

    bool configure() override
    {
        log.push_back("configure");
        settings.title = "frame test";
        settings.width = 320;
        settings.height = 200;
        settings.samples = 8;
        return configureResult;
    }
    bool onInit() override
    {
        log.push_back("init");
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
        return initResult;
    }
    void onRelease() override
    {
        log.push_back("release");
        contextCurrentAtRelease = SDL_GL_GetCurrentContext() != nullptr;
    }
    void onFrame() override
    {
        log.push_back("frame");
        if (--framesBeforeInput == 0)
            SDL_PushEvent(&input);
    }
    void onResize(int32_t width, int32_t height) override
    {
        log.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void onKeyUp(int32_t key, int32_t) override
    {
        log.push_back("keyup " + std::to_string(key));
        if (key == 27)
            requestQuit();
    }
    int32_t chosenSamples() const { return settings.samples; }
};

SDL_Event escapeReleased()
{
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
}

SDL_Event quitRequested()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

} // namespace

TEST(Frame, EscapeClosesThroughTheDestroyPath)
{
    RecordingApp app;
    app.input = escapeReleased();
    EXPECT_TRUE(app.run());
    const std::vector<std::string> expected = {"configure", "resize 320x200", "init",    "frame",
                                               "frame",     "keyup 27",       "release"};
    // The close request is taken before another frame is drawn.
    EXPECT_EQ(app.log, expected);
    EXPECT_TRUE(app.contextCurrentAtRelease);
    EXPECT_EQ(app.chosenSamples(), 1);
    EXPECT_GE(app.major * 10 + app.minor, 33);
    EXPECT_TRUE(app.profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_TRUE(app.flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT);
    EXPECT_EQ(app.windowHandle(), nullptr);
}

TEST(Frame, AFinishedRunLeavesTheThreadFreeToRunAnywhere)
{
    // The loop pins its thread to one processor; threads started by a later run in the
    // same process would inherit that pin.
    RecordingApp app;
    app.input = escapeReleased();
    EXPECT_TRUE(app.run());
    cpu_set_t set;
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(CPU_COUNT(&set), int(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(Frame, SystemQuitEndsLikeTheCloseButton)
{
    RecordingApp app;
    app.input = quitRequested();
    EXPECT_TRUE(app.run());
    EXPECT_EQ(app.log.back(), "release");
    EXPECT_TRUE(app.contextCurrentAtRelease);
}

TEST(Frame, FailedInitReleasesAndEnds)
{
    RecordingApp app;
    app.initResult = false;
    EXPECT_FALSE(app.run());
    EXPECT_EQ(app.log, (std::vector<std::string>{"configure", "resize 320x200", "init", "release"}));
    EXPECT_TRUE(app.contextCurrentAtRelease);
}

namespace {

SDL_Event keyPressed(SDL_Keycode key, uint16_t modifiers = KMOD_NONE)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    return e;
}

// Presses one key after each frame of its script and notes, each frame, whether the
// window is full screen; quits after the script.
class FullscreenKeysApp : public RecordingApp {
public:
    std::vector<SDL_Event> script;
    std::vector<bool> fullscreen;

    void onFrame() override
    {
        fullscreen.push_back(SDL_GetWindowFlags(static_cast<SDL_Window*>(windowHandle())) & SDL_WINDOW_FULLSCREEN);
        if (fullscreen.size() <= script.size())
            SDL_PushEvent(&script[fullscreen.size() - 1]);
        else
            requestQuit();
    }
    void onKeyDown(int32_t key, int32_t) override { log.push_back("keydown " + std::to_string(key)); }
};

} // namespace

TEST(Frame, F11AndAltEnterToggleFullScreenWithoutReachingTheApplication)
{
    FullscreenKeysApp app;
    app.script = {keyPressed(SDLK_F11), keyPressed(SDLK_RETURN, KMOD_RALT), keyPressed(SDLK_KP_ENTER, KMOD_LALT),
                  keyPressed(SDLK_F11)};
    EXPECT_TRUE(app.run());
    EXPECT_EQ(app.fullscreen, (std::vector<bool>{false, true, false, true, false}));
    for (const std::string& entry : app.log)
        EXPECT_EQ(entry.rfind("keydown", 0), std::string::npos) << entry;
}

TEST(Frame, CancelledConfigureOpensNoWindow)
{
    RecordingApp app;
    app.configureResult = false;
    EXPECT_FALSE(app.run());
    EXPECT_EQ(app.log, (std::vector<std::string>{"configure"}));
}

namespace {

// An application whose frames take the rasterizer far longer than the loop takes to issue
// them: full-window scissored clears, which the driver draws as quads. Each frame fences its
// own work and, before drawing, checks the fence of the frame three back (the pacer lets at
// most two frames stay queued, so that one has finished once the last swap returned).
class HeavyFrameApp : public ApplicationAdapter {
public:
    static constexpr int frames = 40;
    static constexpr int clearsPerFrame = 24;
    std::vector<GLsync> fences;
    int unfinishedWhenChecked = 0;

    bool configure() override
    {
        settings.title = "pacing test";
        settings.width = 1024;
        settings.height = 768;
        return true;
    }
    bool onInit() override { return true; }
    void onRelease() override
    {
        for (GLsync fence : fences)
            glDeleteSync(fence);
    }
    void onFrame() override
    {
        if (fences.size() >= 3) {
            GLint status = GL_UNSIGNALED;
            glGetSynciv(fences[fences.size() - 3], GL_SYNC_STATUS, 1, nullptr, &status);
            unfinishedWhenChecked += status != GL_SIGNALED;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, settings.width - 1, settings.height);
        for (int i = 0; i < clearsPerFrame; ++i) {
            glClearColor(float(i) / clearsPerFrame, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        if (int(fences.size()) == frames)
            requestQuit();
    }
};

} // namespace

TEST(Frame, PresentedFramesQueueAtMostTwoDeepOnAHeadlessSurface)
{
    // The headless surface's swap neither flushes nor waits; without pacing, the loop ran
    // thousands of frames ahead of the rasterizer and a quit waited behind all of them.
    HeavyFrameApp app;
    EXPECT_TRUE(app.run());
    EXPECT_GE(int(app.fences.size()), HeavyFrameApp::frames);
    EXPECT_EQ(app.unfinishedWhenChecked, 0);
}
