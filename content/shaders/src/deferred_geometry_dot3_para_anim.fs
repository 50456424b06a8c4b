#version 330 core
#define BUMP
#define PARALLAX
#define SCROLL
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
