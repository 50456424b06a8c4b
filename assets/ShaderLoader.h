// ShaderLoader: turns a GLSL file into a Shader of a given stage, with its include
// directives expanded (see IncludeExpansion.h). It does not compile; that happens when a
// program using the shader links. Files come through a FileSource, the disk by default.
#pragma once

#include "assets/IncludeExpansion.h"
#include "assets/Loader.h"
#include "render/Shader.h"

class ShaderLoader : public Loader {
public:
    ShaderLoader() : Loader("glsl:GLSL:vs:VS:fs:FS:gs:GS") {}

    // The shader of stage `type` named `path`, or none: when the file is missing or empty
    // (missingFile() is then true: a program simply lacks that stage) or when an include
    // fails (missingFile() false; failure() says why).
    Ref<Shader> load(const std::string& path, ShaderType type);
    bool missingFile() const { return lastMissing; }

    std::string includeDirectory; // put in front of every included name, e.g. "data/shaders/"
    FileSource* files = &disk;    // replaceable, for tests

private:
    DiskFiles disk;
    bool lastMissing = false;
};
