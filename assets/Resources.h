// The five start-up steps that fill the registries, in the order the application runs
// them: render targets, framebuffers, programs, image textures, meshes. Each returns
// false at its first failure, after printing which resource or file failed and why
// (reportStartupFailure); what was registered before stays registered.
//
// W x H is the window size chosen before the window was made; half sizes are W/2 x H/2
// (integer halves). Files are read from dataFolder + "/textures/", "/models/" and
// "/shaders/"; the show passes "data", the folder beside the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Render-target textures of the deferred renderer and the particle clouds.
bool createRenderTargets(int32_t width, int32_t height);
// Framebuffers over the render targets; false when one is incomplete.
bool createFramebuffers(int32_t width, int32_t height);
// Every GLSL program, from name.vs, name.fs and (for the feedback and light lists)
// name.gs; false when a vertex shader is missing, an include fails, or a program does not
// compile or link.
bool loadPrograms(const std::string& dataFolder = "data");
// Every image texture; PNGs hold premultiplied colour, PNG and JPEG textures get a full
// mipmap chain and repeat wrapping, DDS textures keep what their file says.
bool loadTextures(const std::string& dataFolder = "data");
// Every mesh.
bool loadMeshes(const std::string& dataFolder = "data");

// The names the steps load, in order: programs (three lists: transform feedback with an
// optional geometry stage, vertex and fragment only, with an optional geometry stage),
// image files and mesh files. Texture and mesh names are bare file names.
extern const std::vector<const char*> feedbackProgramNames;
extern const std::vector<const char*> plainProgramNames;
extern const std::vector<const char*> geometryProgramNames;
extern const std::vector<const char*> textureFileNames;
extern const std::vector<const char*> meshFileNames;
