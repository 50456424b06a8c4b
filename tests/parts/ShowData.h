// The show's data folder for the scene tests of this program: the working folder becomes
// the build folder, so scene files are read relative to the folder that holds "data" as
// beside the program; the registries and noise tables are filled on first use; everything
// is torn down after the last test.
#pragma once

#include "effects/Perlin.h"
#include "parts/ShowResources.h"
#include "timeline/Part.h"
#include "render/Device.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

constexpr int32_t showDataWidth = 64; // the shared test window's size
constexpr int32_t showDataHeight = 64;

class ShowDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(chdir(LYN_BUILD_DIR), 0); }
    void TearDown() override
    {
        device.reset();
        closeShowResources();
    }
    // The device and the noise tables, made once for every scene test.
    static void openDevice()
    {
        if (!device) {
            device = new Device;
            Perlin::instance().init();
        }
    }
    // Fills the registries from the data folder once; false when that failed.
    static bool load()
    {
        static const bool loaded = openShowResources(showDataWidth, showDataHeight);
        return loaded;
    }
    static inline Ref<Device> device;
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
