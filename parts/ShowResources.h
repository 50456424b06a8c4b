// The resources every scene shares, opened once by whatever runs the scenes (the show, the
// capture, the scene harness): the four registries, the noise tables, and the render
// targets, framebuffers, programs, textures and meshes of the "data" folder, and the
// flag that leaves out the shadow-casting lights. Not the device, the music or the Timeline.
#pragma once

#include "platform/GLCapabilities.h"

#include <cstdint>

// Needs the GL context current and a Device made. False when a step failed; each step
// has already named its file or resource on stderr.
bool openShowResources(int32_t width, int32_t height, ShadowChoice shadows = ShadowChoice::Auto);
// Destroys the registries, then the noise tables, while the context is still current.
void closeShowResources();
