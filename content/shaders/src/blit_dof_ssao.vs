#version 330 core
#include <quad_vertex.glsl>
