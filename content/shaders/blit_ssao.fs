#version 330 core
#define WITH_SSAO
#include <composite.glsl>
