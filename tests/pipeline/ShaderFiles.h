// Programs for the GL tests, built straight from the GLSL sources in the repository the
// way the show builds them from its data folder: NAME.vs, NAME.fs and the optional NAME.gs
// with their includes expanded, then linked.
#pragma once

#include "render/Program.h"

#include <string>

// The folder of the show's programs and the folder of this test's own.
std::string showShaderFolder();
std::string testShaderFolder();

// Builds and links; an empty reference (with the reason in `error`) when a stage cannot be
// read or the program does not link. Includes are looked up in the show's folder.
Ref<Program> buildProgram(const std::string& folder, const std::string& name, std::string& error);
