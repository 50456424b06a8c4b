#include "tests/content/ShowPrograms.h"

#include "tests/content/DataFolder.h"

#include "assets/IncludeExpansion.h"
#include "render/Shader.h"

#include <GL/glew.h>

namespace {

// The expanded source of one stage, or "" when the file is missing.
std::string stageSource(const std::string& file, std::string& error)
{
    DiskFiles files;
    std::string text, expanded;
    if (!files.read(dataPath("shaders/" + file), text) || text.empty())
        return "";
    if (!expandIncludes(dataPath("shaders/" + file), text, dataPath("shaders/"), files, expanded, error))
        return "";
    return expanded;
}

// The compiler's own words on a stage that does not compile, for the failure message.
std::string compileLog(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    std::string log(4096, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader, GLsizei(log.size()), &length, log.data());
    glDeleteShader(shader);
    return ok ? "" : log.substr(0, size_t(length));
}

} // namespace

// Builds program `name` of registry list `list` as the registry does; `diagnostics`
// gathers the compiler's words on stages that do not compile.
Ref<Program> buildProgram(const std::string& name, int list, std::string& diagnostics)
{
    Ref<Program> program(new Program());
    const struct {
        const char* extension;
        ShaderType type;
        GLenum glType;
        Ref<Shader> Program::*slot;
    } stages[] = {{".vs", ShaderType::Vertex, GL_VERTEX_SHADER, &Program::vertexShader},
                  {".fs", ShaderType::Fragment, GL_FRAGMENT_SHADER, &Program::fragmentShader},
                  {".gs", ShaderType::Geometry, GL_GEOMETRY_SHADER, &Program::geometryShader}};
    for (const auto& stage : stages) {
        if (stage.type == ShaderType::Geometry && list == 2)
            continue;
        std::string error;
        const std::string source = stageSource(name + stage.extension, error);
        if (!error.empty())
            diagnostics += name + stage.extension + ": " + error + "\n";
        if (source.empty())
            continue;
        Ref<Shader> shader(new Shader(stage.type));
        shader->name = name + stage.extension;
        shader->source = source;
        (*program).*stage.slot = shader;
        diagnostics += compileLog(stage.glType, source);
    }
    const char* const varyings[] = {"gl_Position"};
    const bool linked = program->vertexShader && (list == 1 ? program->link(1, varyings, Program::Separate) : program->link());
    return linked ? program : Ref<Program>();
}

