/*
 * Looks a float uniform up by name and sends it with the glUniform call of the matching width. An
 * unknown name, another base type or a size that does not fit returns false before any GL call.
 * Those calls write to whichever program is current, so the program passed in has to be bound
 * already.
 */
#include "render/Uniform.h"

#include "render/GL.h"

bool setUniform(const Program& program, const std::string& name, std::initializer_list<float> values)
{
    const UniformInfo* info = program.findUniform(name);
    if (!info || info->baseType != GL_FLOAT || info->components != int32_t(values.size()))
        return false;
    const float* v = values.begin();
    switch (values.size()) {
    case 1: gl.Uniform1f(info->location, v[0]); return true;
    case 2: gl.Uniform2f(info->location, v[0], v[1]); return true;
    case 3: gl.Uniform3f(info->location, v[0], v[1], v[2]); return true;
    case 4: gl.Uniform4f(info->location, v[0], v[1], v[2], v[3]); return true;
    default: return false;
    }
}

bool setUniformArray(const Program& program, const std::string& name, const float* values, int32_t count)
{
    // Drivers report arrays by their first element ("projCoeffs[0]").
    const UniformInfo* info = program.findUniform(name);
    if (!info)
        info = program.findUniform(name + "[0]");
    if (!info || info->baseType != GL_FLOAT || count <= 0)
        return false;
    const int32_t width = info->components;
    // For a vec3 array, 7 floats are refused and 6 pass.
    if (width < 1 || width > 4 || count % width != 0)
        return false;
    // GL counts array elements, not floats: 6 floats of a vec3 array give 2.
    const GLsizei elements = count / width;
    switch (width) {
    case 1: gl.Uniform1fv(info->location, elements, values); break;
    case 2: gl.Uniform2fv(info->location, elements, values); break;
    case 3: gl.Uniform3fv(info->location, elements, values); break;
    default: gl.Uniform4fv(info->location, elements, values); break;
    }
    return true;
}
