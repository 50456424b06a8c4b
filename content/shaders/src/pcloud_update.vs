#version 330 core
#include <pcloud_update_vertex.glsl>
