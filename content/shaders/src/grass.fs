#version 330 core
#define ALPHA_TEST
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
