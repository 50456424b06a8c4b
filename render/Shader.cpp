/*
 * Compiles GLSL text into a GL shader object and deletes that object along with its owner.
 */
#include "render/Shader.h"

#include "render/GL.h"
#include "render/GLTables.h"

Shader::~Shader()
{
    if (glName)
        gl.DeleteShader(glName);
}

bool Shader::compile()
{
    glName = gl.CreateShader(toGL(type));
    const GLchar* text = source.c_str();
    gl.ShaderSource(glName, 1, &text, nullptr);
    gl.CompileShader(glName);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(glName, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    // The log goes with the shader object, so it is read before the delete.
    infoLog = readInfoLog(glName, gl.GetShaderiv, gl.GetShaderInfoLog);
    gl.DeleteShader(glName);
    glName = 0;
    return false;
}
