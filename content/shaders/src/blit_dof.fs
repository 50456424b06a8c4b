#version 330 core
#define WITH_DOF
#include <gbuffer.glsl>
#include <composite.glsl>
