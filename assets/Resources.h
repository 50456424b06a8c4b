// The five start-up steps that fill the registries, in the order the application runs
// them: render targets, framebuffers, programs, image textures, meshes. Each returns
// false at its first failure, after printing which resource or file failed and why
// (reportStartupFailure); what was registered before stays registered.
//
// W x H is the window size chosen before the window was made; half sizes are W/2 x H/2
// (integer halves). Files are read from dataFolder + "/textures/", "/models/" and
// "/shaders/"; the show passes "data", the folder beside the program.
#pragma once

#include "assets/IncludeExpansion.h"
#include "render/Program.h"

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

// How the programs of one list are built: whether each may have a geometry stage
// (name.gs, optional), and whether it is captured by transform feedback (one varying,
// "gl_Position", in separate mode; such a program may lack a fragment stage).
struct ProgramList {
    const std::vector<const char*>* names;
    bool geometry;
    bool feedback;
};
// The three lists above, in load order.
extern const ProgramList programLists[3];

// Reads the stages of program `name` of `list` into `program` without linking: the files
// folder + name + ".vs", ".fs" (and ".gs"), includes read from `folder` too, all through
// `files`. False when a required stage is missing or an include fails.
bool loadProgramStages(const char* name, const ProgramList& list, const std::string& folder, FileSource& files,
                       Program& program, std::string& error);
// Loads the stages as above and links the program. None when loading fails or the
// program does not compile or link; `error` then names the file and carries the driver's
// log.
Ref<Program> buildProgram(const char* name, const ProgramList& list, const std::string& folder, FileSource& files,
                          std::string& error);
