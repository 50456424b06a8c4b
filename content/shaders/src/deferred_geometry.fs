#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>
#include <surface.glsl>
