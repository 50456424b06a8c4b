// Loading the GL entry points and checking that the context offers what the show needs:
// the GL version of the requested level, four draw buffers and four colour attachments.
// Issues only the queries and hints of start-up; all drawing goes through the render device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GLCapabilities {
    bool version[6] = {}; // 2.1, 3.0, 3.1, 3.2, 3.3, 4.0 as the loader reports them
    int32_t maxDrawBuffers = 0;
    int32_t maxColorAttachments = 0;
};

// Loads the entry points into the current context. GLEW also looks for a GLX display and
// fails with "no GLX display" on an EGL context whose entry points loaded fine, so that
// code is accepted when the context itself answers.
bool loadGLEntryPoints(std::string& error);

GLCapabilities queryCapabilities();

// The features the capabilities lack for a glVersionLevel (0..5; other levels skip the
// version test), by name. Empty when everything is there.
std::vector<std::string> missingFeatures(const GLCapabilities& capabilities, int32_t glVersionLevel);

// Start-up quality hints and a cleared error flag, so the application starts clean.
void prepareContext();

std::string glVendor();

// True when the scenes leave out their shadow-casting lights: set once at start-up by the
// application, by default when the GL vendor is not NVIDIA.
extern bool noShadowLights;

// Who decides about the shadow-casting lights: the GL vendor (only NVIDIA gets them), or
// the user, for any GPU.
enum class ShadowChoice { Auto, On, Off };

// The value of noShadowLights for the choice and the GL vendor string.
bool shadowLightsLeftOut(ShadowChoice choice, const std::string& vendor);
