// Shared by the effects' GL tests: programs from GLSL bodies and buffer read-back.
#pragma once

#include "render/Buffer.h"
#include "render/Program.h"

#include <string>
#include <vector>

// A program from GLSL bodies ("#version 330 core" is prepended); the fragment and
// geometry stages are left out when empty. Linked with "gl_Position" captured when
// `feedback` is set. Fails the calling test when it does not link.
Ref<Program> linkedProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry = "",
                           bool feedback = false);

// The whole contents of a buffer, as floats or as raw bytes.
std::vector<float> bufferFloats(const BufferObject& buffer);
std::vector<uint8_t> bufferBytes(const BufferObject& buffer);

// A program drawing POSITION (vec3 or vec4 as declared) with point size 1.
Ref<Program> pointProgram(const char* positionType = "vec3");
