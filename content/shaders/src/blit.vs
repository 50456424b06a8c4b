#version 330 core
#include <screen_vertex.glsl>
