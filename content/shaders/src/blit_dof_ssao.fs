#version 330 core
#define SSAO
#define DOF
#include <gbuffer.glsl>
#include <composite.glsl>
