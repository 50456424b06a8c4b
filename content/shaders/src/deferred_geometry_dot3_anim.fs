#version 330 core
#define BUMP
#define ANIM
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
