#version 330 core
#define SSAO
#define GLOW
#define DOF
#include <gbuffer.glsl>
#include <composite.glsl>
