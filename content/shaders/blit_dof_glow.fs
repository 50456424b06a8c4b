#version 330 core
#define WITH_DOF
#define WITH_GLOW
#include <composite.glsl>
