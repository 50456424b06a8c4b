#version 330 core
#define SSAO
#include <gbuffer.glsl>
#include <composite.glsl>
