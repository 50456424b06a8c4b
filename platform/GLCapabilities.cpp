/*
 * Start-up checks on the current GL context. loadGLEntryPoints has to succeed before the
 * capability queries and hints, which need GLEW's version flags and loaded functions;
 * missingFeatures and shadowLightsLeftOut then decide from plain values without touching GL.
 */
#include "platform/GLCapabilities.h"

#include <GL/glew.h>

namespace {
// Indexed by level, in the same order as the flags in queryCapabilities.
constexpr const char* versionNames[6] = {"OpenGL 2.1", "OpenGL 3.0", "OpenGL 3.1", "OpenGL 3.2", "OpenGL 3.3", "OpenGL 4.0"};
}

bool loadGLEntryPoints(std::string& error)
{
    // Has GLEW load entry points even where the driver does not advertise them in its extension
    // string, as in core contexts.
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    if (result == GLEW_OK)
        return true;
    if (result == GLEW_ERROR_NO_GLX_DISPLAY && glGetString(GL_VERSION))
        return true;
    error = reinterpret_cast<const char*>(glewGetErrorString(result));
    return false;
}

GLCapabilities queryCapabilities()
{
    GLCapabilities caps;
    const bool flags[6] = {GLEW_VERSION_2_1 != 0, GLEW_VERSION_3_0 != 0, GLEW_VERSION_3_1 != 0,
                           GLEW_VERSION_3_2 != 0, GLEW_VERSION_3_3 != 0, GLEW_VERSION_4_0 != 0};
    for (int i = 0; i < 6; ++i)
        caps.version[i] = flags[i];
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &caps.maxDrawBuffers);
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &caps.maxColorAttachments);
    return caps;
}

std::vector<std::string> missingFeatures(const GLCapabilities& caps, int32_t level)
{
    std::vector<std::string> missing;
    if (level >= 0 && level <= 5 && !caps.version[level])
        missing.push_back(versionNames[level]);
    // Both limits are tested whatever the level, so one call can name several missing features.
    if (caps.maxDrawBuffers < 4)
        missing.push_back("4 draw buffers (GL_MAX_DRAW_BUFFERS is " + std::to_string(caps.maxDrawBuffers) + ")");
    if (caps.maxColorAttachments < 4)
        missing.push_back("4 colour attachments (GL_MAX_COLOR_ATTACHMENTS is " + std::to_string(caps.maxColorAttachments) + ")");
    return missing;
}

void prepareContext()
{
    for (GLenum hint : {GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT, GL_TEXTURE_COMPRESSION_HINT,
                        GL_FRAGMENT_SHADER_DERIVATIVE_HINT})
        glHint(hint, GL_NICEST);
    glGetError();
}

bool noShadowLights = false;

bool shadowLightsLeftOut(ShadowChoice choice, const std::string& vendor)
{
    // "NVIDIA Corporation" gives false and keeps the lights; an empty vendor string gives true.
    if (choice == ShadowChoice::Auto)
        return vendor.find("NVIDIA") == std::string::npos;
    return choice == ShadowChoice::Off;
}

std::string glVendor()
{
    const GLubyte* vendor = glGetString(GL_VENDOR);
    // glGetString returns null on failure, which std::string must not be built from.
    return vendor ? reinterpret_cast<const char*>(vendor) : "";
}
