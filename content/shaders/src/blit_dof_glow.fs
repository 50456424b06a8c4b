#version 330 core
#define WITH_DOF
#define WITH_GLOW
#include <gbuffer.glsl>
#include <composite.glsl>
