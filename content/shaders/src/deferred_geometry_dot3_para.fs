#version 330 core
#define BUMP
#define PARALLAX
#define ALPHA_TEST
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
