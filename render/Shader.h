// Shader: one GLSL source (includes already expanded by the loader) compiled on demand.
// Reading files and reporting failures belong to the loader, not here.
#pragma once

#include "render/Enums.h"
#include "scene/Object.h"

#include <cstdint>
#include <string>

class Shader : public Object {
public:
    explicit Shader(ShaderType shaderType) : type(shaderType) {}
    ~Shader() override;

    // Creates and compiles the GL shader; on failure keeps the driver's log in infoLog,
    // deletes the shader again (glName 0) and returns false.
    bool compile();

    std::string name;   // the path the source came from
    std::string source; // complete GLSL text
    ShaderType type;
    uint32_t glName = 0;
    std::string infoLog; // the driver's words on the last failed compile
};
