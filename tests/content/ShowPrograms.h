// Builds a program of the data folder the way the program registry does: each stage's
// file read with its includes expanded, compiled and linked by the render layer (the
// first list capturing "gl_Position" in separate mode). Needs a current GL context.
#pragma once

#include "render/Program.h"

#include <string>

// Program `name` of registry list `list` (1, 2 or 3), or none when it does not build;
// `diagnostics` then holds the reader's and the compiler's words.
Ref<Program> buildProgram(const std::string& name, int list, std::string& diagnostics);
