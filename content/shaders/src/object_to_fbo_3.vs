#version 330 core
#include <object_to_fbo_vertex.glsl>
