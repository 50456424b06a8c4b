/*
 * Brings up the registries and noise tables, then loads the contents in a fixed order, and
 * destroys the same singletons at the end.
 */
#include "parts/ShowResources.h"

#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"
#include "effects/Perlin.h"
#include "platform/GLCapabilities.h"

bool openShowResources(int32_t width, int32_t height, ShadowChoice shadows)
{
    TextureRegistry::instance();
    FramebufferRegistry::instance();
    ProgramRegistry::instance();
    MeshRegistry::instance();
    Perlin::instance().init();
    noShadowLights = shadowLightsLeftOut(shadows, glVendor());
    // Stops at the first step that fails; nothing is rolled back here, so closeShowResources does
    // the clearing.
    return createRenderTargets(width, height) && createFramebuffers(width, height) && loadPrograms() &&
           loadTextures() && loadMeshes();
}

void closeShowResources()
{
    TextureRegistry::destroyInstance();
    FramebufferRegistry::destroyInstance();
    ProgramRegistry::destroyInstance();
    MeshRegistry::destroyInstance();
    Perlin::destroyInstance();
}
