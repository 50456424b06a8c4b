// The GL dispatch table: every OpenGL entry point the engine calls, reached through one
// table of function pointers (`gl.BlendFunc(...)` instead of `glBlendFunc(...)`).
// Filling the table and swapping entries in and out is all this module does; which
// calls are made, and when, is the business of the device and the resource classes.
//
// Why a table: the device promises to issue a call only when a value changes, and the
// only honest way to check such a promise is to watch the calls. GLTrace (GLTrace.h)
// replaces the entries with recording wrappers; a benchmark counts calls the same way.
//
// Loading: `loadGLDispatch` copies the loader's pointers once a context is current and
// GLEW has been initialised. The Device constructor does it when the table is still
// empty, so the application need not; code that creates GL objects before any Device
// exists (tests, tools) calls it itself.
//
// Adding an entry point: one line in LYN_GL_ENTRY_POINTS, named without the "gl" prefix.
#pragma once

#include <GL/glew.h>

#include <string>
#include <type_traits>

#define LYN_GL_ENTRY_POINTS(X)                                                                 \
    /* fixed-function state */                                                                 \
    X(Enable) X(Disable) X(Enablei) X(Disablei)                                                \
    X(BlendFunc) X(BlendFuncSeparate) X(BlendEquation) X(ColorMask)                            \
    X(DepthFunc) X(DepthMask) X(StencilOp) X(StencilMask) X(StencilFunc)                       \
    X(FrontFace) X(CullFace) X(PointSize) X(LineWidth) X(ClampColor)                           \
    X(Viewport) X(Scissor) X(DrawBuffer) X(DrawBuffers) X(ReadBuffer)                          \
    X(ReadPixels) X(PixelStorei)                                                               \
    /* framebuffers and renderbuffers */                                                       \
    X(GenFramebuffers) X(DeleteFramebuffers) X(BindFramebuffer)                                \
    X(FramebufferTexture1D) X(FramebufferTexture2D) X(FramebufferTexture3D)                    \
    X(FramebufferRenderbuffer) X(CheckFramebufferStatus)                                       \
    X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer) X(RenderbufferStorage)      \
    /* textures */                                                                             \
    X(GenTextures) X(DeleteTextures) X(BindTexture) X(ActiveTexture) X(TexParameteri)          \
    X(TexImage1D) X(TexImage2D) X(CompressedTexImage2D) X(GenerateMipmap) X(CopyTexSubImage2D)  \
    /* buffers, vertex arrays, queries, transform feedback */                                  \
    X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData) X(MapBuffer) X(UnmapBuffer)     \
    X(BindBufferRange) X(GenVertexArrays) X(DeleteVertexArrays) X(BindVertexArray)             \
    X(VertexAttribPointer) X(EnableVertexAttribArray) X(DisableVertexAttribArray)              \
    X(GenQueries) X(DeleteQueries) X(BeginQuery) X(EndQuery) X(GetQueryObjectuiv)              \
    X(BeginTransformFeedback) X(EndTransformFeedback) X(TransformFeedbackVaryings)             \
    /* shaders and programs */                                                                 \
    X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(DeleteShader)            \
    X(GetShaderInfoLog) X(GetProgramInfoLog)                                                   \
    X(CreateProgram) X(AttachShader) X(LinkProgram) X(ValidateProgram) X(GetProgramiv)         \
    X(DeleteProgram) X(UseProgram) X(GetActiveUniform) X(GetUniformLocation)                   \
    X(GetActiveAttrib) X(GetAttribLocation) X(Uniform1i) X(UniformMatrix3fv)                   \
    X(UniformMatrix4fv) X(Uniform1f) X(Uniform2f) X(Uniform3f) X(Uniform4f)                   \
    X(Uniform1fv) X(Uniform2fv) X(Uniform3fv) X(Uniform4fv)                                    \
    /* clearing and drawing */                                                                 \
    X(ClearColor) X(ClearDepth) X(ClearStencil) X(Clear) X(ClearBufferfv) X(ClearBufferfi)     \
    X(DrawArrays) X(DrawRangeElements) X(PolygonOffset)                                        \
    /* frame pacing */                                                                         \
    X(FenceSync) X(ClientWaitSync) X(DeleteSync)

// decay_t turns GL 1.1 functions (plain exports) and GLEW's pointers into one pointer type.
struct GLDispatch {
#define LYN_GL_DISPATCH_MEMBER(name) std::decay_t<decltype(gl##name)> name = nullptr;
    LYN_GL_ENTRY_POINTS(LYN_GL_DISPATCH_MEMBER)
#undef LYN_GL_DISPATCH_MEMBER
};

// The table every GL call of the engine goes through.
extern GLDispatch gl;

// Fills `gl` from the loader; false when the context lacks one of the entry points.
bool loadGLDispatch();

// Loads the table unless it already holds entries (from an earlier load, or a trace).
void ensureGLDispatch();

// The driver's info log of a shader or program object, through the matching pair of
// queries (GetShaderiv + GetShaderInfoLog, or GetProgramiv + GetProgramInfoLog).
std::string readInfoLog(GLuint object, decltype(GLDispatch::GetShaderiv) getParameter,
                        decltype(GLDispatch::GetShaderInfoLog) getLog);
