// The sky of the outdoor and domed scenes: the inward-facing sphere "sky-1.rmsh" drawn
// with a cube map through "deferred_geometry_cubemap", which pins it to the far plane.
// It casts no shadow. Where the sky goes in the graph is the scene's choice.
#pragma once

#include "render/State.h"
#include "render/Texture.h"

constexpr const char* skyProgramName = "deferred_geometry_cubemap";
constexpr const char* skySamplerName = "cubemap";
constexpr const char* skyMeshName = "sky-1.rmsh";

// ProgramNode "deferred_geometry_cubemap" (no shadow program) over a SamplerSetNode that
// binds `cube` to "cubemap", over a SimpleModel of "sky-1.rmsh" (indexed). Returns the
// program node. Empty when the program or the mesh is not registered.
Ref<ProgramNode> makeSkyNode(const Ref<Texture>& cube);
