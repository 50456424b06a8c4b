// A stand-in GL driver for the CPU tests: a GLTrace whose wrappers forward to small fakes
// that hand out object names and answer the queries the render layer makes (compile,
// link and validate status, active uniforms and attributes, framebuffer status, query
// results). Everything else does nothing. One at a time, like the trace itself.
#pragma once

#include "render/GLTrace.h"
#include "render/Program.h"
#include "render/Texture.h"

#include <string>
#include <utility>
#include <vector>

struct FakeVariable {
    std::string name;
    GLenum type;
    GLint size;
    GLint location;
};

class FakeGL {
public:
    FakeGL();
    ~FakeGL();
    FakeGL(const FakeGL&) = delete;
    FakeGL& operator=(const FakeGL&) = delete;

    // The calls recorded since the last clear.
    const std::vector<GLCall>& calls() const { return trace.calls; }
    std::vector<GLCall> named(const std::string& name) const { return trace.named(name); }
    std::vector<std::string> names() const { return trace.names(); }
    void clear() { trace.clear(); }

    GLTrace trace;
    GLuint nextName = 1;
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    GLint compileStatus = GL_TRUE;
    GLint linkStatus = GL_TRUE;
    GLint validateStatus = GL_TRUE;
    std::vector<FakeVariable> uniforms;   // what every linked program reports, in order
    std::vector<FakeVariable> attributes;
    GLuint queryResult = 0;

    static FakeGL* current;
};

// Objects as the driver would leave them, made without it: a texture of class T holding
// a name, and a linked program's name, uniforms and attributes.
template <class T>
Ref<Texture> fakeTexture(GLuint name)
{
    Ref<Texture> texture(new T);
    texture->name = name;
    return texture;
}
Ref<Program> fakeProgram(GLuint glName, const std::vector<std::pair<std::string, UniformInfo>>& uniforms = {},
                         const std::vector<std::pair<std::string, UniformInfo>>& attributes = {});
