#version 330 core
#define WITH_SSAO
#include <gbuffer.glsl>
#include <composite.glsl>
