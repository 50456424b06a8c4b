#version 330 core
#define BUMP
#define ALPHA_TEST
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
