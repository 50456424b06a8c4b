#include "render/GL.h"

GLDispatch gl;

bool loadGLDispatch()
{
    bool complete = true;
#define LYN_GL_LOAD(name)                                                                      \
    gl.name = gl##name;                                                                        \
    complete = complete && gl.name != nullptr;
    LYN_GL_ENTRY_POINTS(LYN_GL_LOAD)
#undef LYN_GL_LOAD
    return complete;
}

void ensureGLDispatch()
{
    // Loading and tracing both fill every entry, so one entry tells whether either happened.
    if (!gl.Enable)
        loadGLDispatch();
}
