#version 330 core
#define BUMP
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
