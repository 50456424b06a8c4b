#version 330 core
#include <composite.glsl>
