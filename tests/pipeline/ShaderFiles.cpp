/*
 * Turns a program name into a linked program by reading the source of each stage, expanding its
 * includes and linking the result. Only the vertex stage is required; the others are left empty
 * when they have no file. When the link fails, each stage is compiled again on its own to collect
 * the driver's messages. The build needs a current GL context.
 */
#include "ShaderFiles.h"

#include "assets/IncludeExpansion.h"
#include "render/GLTables.h"

#include <GL/glew.h>

std::string showShaderFolder()
{
    return std::string(LYN_SOURCE_DIR) + "/content/shaders/src/";
}

std::string testShaderFolder()
{
    return std::string(LYN_SOURCE_DIR) + "/tests/pipeline/shaders/";
}

namespace {

// Empty reference when the file is missing; false on an include that fails.
bool loadStage(const std::string& path, ShaderType type, Ref<Shader>& shader, std::string& error)
{
    DiskFiles files;
    std::string source;
    // An empty file counts as a missing one. Both return true with the shader unset, and the
    // caller decides which stages it cannot do without.
    if (!files.read(path, source) || source.empty())
        return true;
    std::string expanded;
    if (!expandIncludes(path, source, showShaderFolder(), files, expanded, error))
        return false;
    shader = new Shader(type);
    // The path serves as the name, so that it can head this stage's log in the error text.
    shader->name = path;
    shader->source = expanded;
    return true;
}

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 when there is no log; one
    // character is the least, so the call below has a buffer to write to.
    std::string log(size_t(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

// Why a stage fails to compile, for the test's message.
std::string compileLog(const Shader& shader)
{
    // Uses a temporary shader object, so the program's own stages are left untouched.
    const GLuint object = glCreateShader(toGL(shader.type));
    const char* text = shader.source.c_str();
    glShaderSource(object, 1, &text, nullptr);
    glCompileShader(object);
    std::string log = infoLog(object, false);
    glDeleteShader(object);
    return log;
}

} // namespace

Ref<Program> buildProgram(const std::string& folder, const std::string& name, std::string& error)
{
    Ref<Program> program(new Program);
    program->name = name;
    const std::string base = folder + name;
    // Stops at the first stage whose includes fail, which leaves that stage's reason in error.
    if (!loadStage(base + ".vs", ShaderType::Vertex, program->vertexShader, error) ||
        !loadStage(base + ".fs", ShaderType::Fragment, program->fragmentShader, error) ||
        !loadStage(base + ".gs", ShaderType::Geometry, program->geometryShader, error))
        return Ref<Program>();
    if (!program->vertexShader) {
        error = name + ": no vertex stage";
        return Ref<Program>();
    }
    if (!program->link()) {
        error = name + " does not link.";
        // If the stages compile and only their interfaces clash, these logs may be empty.
        for (const Ref<Shader>& stage : {program->vertexShader, program->fragmentShader, program->geometryShader})
            if (stage)
                error += "\n" + stage->name + ":\n" + compileLog(*stage);
        return Ref<Program>();
    }
    return program;
}
