#version 330 core
#define WITH_DOF
#include <composite.glsl>
