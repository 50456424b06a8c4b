#version 330 core
#include <light_vertex.glsl>
