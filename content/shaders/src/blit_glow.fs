#version 330 core
#define GLOW
#include <gbuffer.glsl>
#include <composite.glsl>
