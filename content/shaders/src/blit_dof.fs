#version 330 core
#define DOF
#include <gbuffer.glsl>
#include <composite.glsl>
