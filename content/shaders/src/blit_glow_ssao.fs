#version 330 core
#define SSAO
#define GLOW
#include <gbuffer.glsl>
#include <composite.glsl>
