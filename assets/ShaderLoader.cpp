/*
 * Reads, expands, then wraps the source; a failure in either earlier step returns before any
 * Shader is created.
 */
#include "assets/ShaderLoader.h"

Ref<Shader> ShaderLoader::load(const std::string& path, ShaderType type)
{
    std::string source, expanded, error;
    // Set on every call, so missingFile() describes only the latest load.
    lastMissing = !files->read(path, source) || source.empty();
    if (lastMissing)
        return fail("missing or empty");
    if (!expandIncludes(path, source, includeDirectory, *files, expanded, error))
        return fail(error);
    clearFailure();
    Ref<Shader> shader(new Shader(type));
    shader->name = path;
    shader->source = std::move(expanded);
    return shader;
}
