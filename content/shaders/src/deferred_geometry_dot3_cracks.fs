#version 330 core
#define BUMP
#define CRACKS
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
