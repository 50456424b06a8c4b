#version 330 core
#define WITH_GLOW
#include <composite.glsl>
