/*
 * Holds the one dispatch table, fills it from the loader's pointers and reads info logs through
 * entries passed in by the caller.
 */
#include "render/GL.h"

#include <algorithm>

GLDispatch gl;

bool loadGLDispatch()
{
    bool complete = true;
// A null entry turns the result false but does not stop the copying, so the later entries are
// still filled.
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

std::string readInfoLog(GLuint object, decltype(GLDispatch::GetShaderiv) getParameter,
                        decltype(GLDispatch::GetShaderInfoLog) getLog)
{
    GLint length = 0;
    // The length counts the terminating zero, so 1 means an empty log.
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return {};
    std::string log(size_t(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    // The written count leaves the terminator out. Clamping it to 0 .. length - 1 cuts the
    // terminator off: length 10 and written 9 keep 9 characters.
    log.resize(size_t(std::max<GLsizei>(0, std::min<GLsizei>(written, length - 1))));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
        log.pop_back();
    return log;
}
