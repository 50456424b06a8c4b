#version 330 core
#include <particle_vertex.glsl>
