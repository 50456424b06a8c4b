#version 330 core
#define GLOW
#define DOF
#include <gbuffer.glsl>
#include <composite.glsl>
