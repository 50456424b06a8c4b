// The show's data folder for the scene tests of a program: the working folder becomes
// the build folder, so scene files are read relative to the folder that holds "data" as
// beside the program; the registries and noise tables are filled on first use; everything
// is torn down after the last test. ShowSceneGLTest builds scenes there as the show does.
#pragma once

#include "parts/ShowResources.h"
#include "platform/GLCapabilities.h"
#include "platform/StartupFailure.h"
#include "render/Device.h"
#include "scene/Scene.h"
#include "tests/assets/Fixtures.h"
#include "tests/support/GLContext.h"
#include "timeline/Part.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int32_t showDataWidth = 64; // the shared test window's size
constexpr int32_t showDataHeight = 64;

class ShowDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    // The device and the noise tables, made once for every scene test.
    static void openDevice();
    // Fills the registries from the data folder once; false when that failed.
    static bool load();
    static inline Ref<Device> device;
};

// A GL test on the show's data folder: the device open, the registries loaded, and the
// choice of shadow-casting lights as it was once the test ends.
class ShowSceneGLTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scene of class T built as the show builds it, with the shadow-casting lights left
    // out or kept when that is given; fails the test unless it builds and says nothing.
    template <class T>
    Ref<T> built(std::optional<bool> withoutShadowLights = std::nullopt)
    {
        if (withoutShadowLights)
            noShadowLights = *withoutShadowLights;
        Ref<T> made(new T);
        testing::internal::CaptureStderr();
        const bool ok = made->init();
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok) << messages;
        // Every program, texture, sampler, mesh and bin the scene names is there.
        EXPECT_EQ(messages, "");
        EXPECT_FALSE(startupFailed());
        return made;
    }

private:
    bool savedShadowChoice = false;
};

// A scene test whose working folder is an empty scratch folder with data/scenes while it
// runs: a build sees only the files the test puts there.
class SceneInputGLTest : public ShowSceneGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene of class T, which must fail, and returns what it printed.
    template <class T>
    static std::string refusedBuild()
    {
        Ref<T> scene(new T);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(scene->buildScene());
        return testing::internal::GetCapturedStderr();
    }

public:
    std::filesystem::path folder() const { return scratch.path(); }
    ScratchFolder scratch;
};

// One frame of a scene as the show runs it: the device reset, the update, the render.
void showFrame(Part& scene, float beat);

// What a scene test reads back after a frame at the shared window size: the G-buffer's
// eye-space normal and depth (RGBA floats, bottom row first), and the mean of the
// window's colour channels (0 to 255).
std::vector<float> readNormalDepth();
double meanWindowBrightness();

// Every node of the scene's tree that passes the test, in walk order.
std::vector<Node*> nodesWhere(const Scene& scene, const std::function<bool(Node&)>& test);

// Every node of class T, in walk order.
template <class T>
std::vector<T*> nodesOf(const Scene& scene)
{
    std::vector<T*> typed;
    for (Node* n : nodesWhere(scene, [](Node& node) { return dynamic_cast<T*>(&node) != nullptr; }))
        typed.push_back(static_cast<T*>(n));
    return typed;
}

// Writes `folder`/data/scenes/`sceneFile` as the show's scene file of that name cut after
// its first `items` objects and nulls: a file with fewer items than its scene picks.
void writeShortSceneFile(const char* sceneFile, const std::filesystem::path& folder, int32_t items);
