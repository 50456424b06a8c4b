// Shader: one GLSL source (includes already expanded by the loader) compiled on demand.
// Reading files and reporting compile logs belong to the loader, not here.
#pragma once

#include "render/Enums.h"
#include "scene/Object.h"

#include <cstdint>
#include <string>

class Shader : public Object {
public:
    explicit Shader(ShaderType shaderType) : type(shaderType) {}
    ~Shader() override;

    // Creates and compiles the GL shader; on failure deletes it again (glName 0) and
    // returns false. No log is read.
    bool compile();

    std::string name;   // the path the source came from
    std::string source; // complete GLSL text
    ShaderType type;
    uint32_t glName = 0;
};
