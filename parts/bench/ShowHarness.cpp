#include "parts/bench/ShowHarness.h"

#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"
#include "effects/Perlin.h"
#include "platform/GLCapabilities.h"
#include "render/GL.h"
#include "render/Readback.h"

#include <cstring>

ShowHarness::ShowHarness(int32_t width, int32_t height) : width(width), height(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow("scene harness", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window)
        context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("GL 3.3 context: ") + SDL_GetError();
        return;
    }
    if (!loadGLEntryPoints(error))
        return;
    device = new Device;
    Perlin::instance().init();
    if (!createRenderTargets(width, height) || !createFramebuffers(width, height) || !loadPrograms() ||
        !loadTextures() || !loadMeshes())
        error = "the data folder could not be loaded (see above)";
}

ShowHarness::~ShowHarness()
{
    if (context) {
        TextureRegistry::destroyInstance();
        FramebufferRegistry::destroyInstance();
        ProgramRegistry::destroyInstance();
        MeshRegistry::destroyInstance();
        Perlin::destroyInstance();
        device.reset();
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ShowHarness::frame(Part& part, float beat)
{
    device->reset();
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    part.update(beat);
    RenderContext renderContext = device;
    part.render(renderContext, beat);
    glFinish();
}

std::vector<uint8_t> ShowHarness::pixels() const
{
    std::vector<uint8_t> rgb;
    readWindowPixels(width, height, rgb);
    // GL rows come bottom first.
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> flipped(rgb.size());
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&flipped[size_t(y) * row], &rgb[size_t(height - 1 - y) * row], row);
    return flipped;
}
