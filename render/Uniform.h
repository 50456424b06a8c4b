// Ordinary uniforms by name: the values a pass hands to the program that is current on
// the device ("viewport", "TexelSize", "projCoeffs" ...). The nine standard matrices are
// the device's business, samplers the SamplerSet's. A uniform the program does not
// declare is skipped; so is one whose size does not match what is given.
#pragma once

#include "render/Program.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// A float, vec2, vec3 or vec4 uniform of the current program, sent as scalars.
bool setUniform(const Program& program, const std::string& name, std::initializer_list<float> values);
// A float or vecN array: `count` floats, a whole number of elements. The name is the
// array's ("projCoeffs"), whether the driver lists it as such or as its first element.
bool setUniformArray(const Program& program, const std::string& name, const float* values, int32_t count);
