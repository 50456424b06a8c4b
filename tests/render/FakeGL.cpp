/*
 * Answers OpenGL calls from plain fields instead of a driver, so render tests can run against
 * chosen results. The constructor fills the dispatch table inside trace with free functions and
 * captureless lambdas, which find their state through the static current pointer. Tests steer
 * status, query and reflection replies by changing the fields, since they are read at call time. A
 * separate helper builds a Program directly from given uniform and attribute tables.
 */
#include "FakeGL.h"

#include <algorithm>
#include <cstring>

FakeGL* FakeGL::current = nullptr;

namespace {

// One counter serves all object kinds, so a buffer and a texture never get the same name from the
// same fake.
void generate(GLsizei count, GLuint* names)
{
    for (GLsizei i = 0; i < count; ++i)
        names[i] = FakeGL::current->nextName++;
}

GLuint generateOne()
{
    return FakeGL::current->nextName++;
}

void describe(const std::vector<FakeVariable>& list, GLuint index, GLsizei bufferSize, GLsizei* length, GLint* size,
              GLenum* type, GLchar* name)
{
    // An index past the end throws std::out_of_range rather than setting a GL error.
    const FakeVariable& v = list.at(index);
    // Leaves room for the terminator, so bufferSize must be at least 1. With bufferSize 4, "color"
    // is written as "col" plus the null, and length reports 3.
    const size_t copied = std::min(v.name.size(), size_t(bufferSize - 1));
    std::memcpy(name, v.name.data(), copied);
    name[copied] = 0;
    if (length)
        *length = GLsizei(copied);
    *size = v.size;
    *type = v.type;
}

GLint locate(const std::vector<FakeVariable>& list, const GLchar* name)
{
    for (const FakeVariable& v : list)
        if (v.name == name)
            return v.location;
    return -1;
}

GLint longestName(const std::vector<FakeVariable>& list)
{
    size_t longest = 0;
    // The extra 1 counts the terminator, as GL does: "color" yields 6, while an empty list yields
    // 0.
    for (const FakeVariable& v : list)
        longest = std::max(longest, v.name.size() + 1);
    return GLint(longest);
}

} // namespace

FakeGL::FakeGL()
{
    // Must be set before any table entry runs, because each one dereferences it. Only one instance
    // can be active at a time.
    current = this;
    GLDispatch& f = trace.inner;
    f = GLDispatch{};
    f.GenBuffers = generate;
    f.GenTextures = generate;
    f.GenFramebuffers = generate;
    f.GenRenderbuffers = generate;
    f.GenVertexArrays = generate;
    f.GenQueries = generate;
    f.CreateShader = [](GLenum) { return generateOne(); };
    f.CreateProgram = [] { return generateOne(); };
    f.CheckFramebufferStatus = [](GLenum) { return FakeGL::current->framebufferStatus; };
    f.GetShaderiv = [](GLuint, GLenum, GLint* value) { *value = FakeGL::current->compileStatus; };
    f.GetProgramiv = [](GLuint, GLenum parameter, GLint* value) {
        const FakeGL& fake = *FakeGL::current;
        switch (parameter) {
        case GL_LINK_STATUS: *value = fake.linkStatus; break;
        case GL_VALIDATE_STATUS: *value = fake.validateStatus; break;
        case GL_ACTIVE_UNIFORMS: *value = GLint(fake.uniforms.size()); break;
        case GL_ACTIVE_UNIFORM_MAX_LENGTH: *value = longestName(fake.uniforms); break;
        case GL_ACTIVE_ATTRIBUTES: *value = GLint(fake.attributes.size()); break;
        case GL_ACTIVE_ATTRIBUTE_MAX_LENGTH: *value = longestName(fake.attributes); break;
        default: *value = 0;
        }
    };
    f.GetActiveUniform = [](GLuint, GLuint index, GLsizei bufferSize, GLsizei* length, GLint* size, GLenum* type,
                            GLchar* name) {
        describe(FakeGL::current->uniforms, index, bufferSize, length, size, type, name);
    };
    f.GetActiveAttrib = [](GLuint, GLuint index, GLsizei bufferSize, GLsizei* length, GLint* size, GLenum* type,
                           GLchar* name) {
        describe(FakeGL::current->attributes, index, bufferSize, length, size, type, name);
    };
    f.GetUniformLocation = [](GLuint, const GLchar* name) { return locate(FakeGL::current->uniforms, name); };
    f.GetAttribLocation = [](GLuint, const GLchar* name) { return locate(FakeGL::current->attributes, name); };
    f.GetQueryObjectuiv = [](GLuint, GLenum, GLuint* value) { *value = FakeGL::current->queryResult; };
}

FakeGL::~FakeGL()
{
    current = nullptr;
}

Ref<Program> fakeProgram(GLuint glName, const std::vector<std::pair<std::string, UniformInfo>>& uniforms,
                         const std::vector<std::pair<std::string, UniformInfo>>& attributes)
{
    Ref<Program> program(new Program);
    program->glName = glName;
    for (const auto& [name, info] : uniforms)
        program->uniforms[name] = info;
    for (const auto& [name, info] : attributes)
        program->attributes[name] = info;
    // Runs last, once both tables are filled.
    program->indexTables();
    return program;
}
