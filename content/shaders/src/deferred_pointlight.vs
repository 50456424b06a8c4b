#version 330 core
#define LIGHT_VERTEX
#include <lighting.glsl>
