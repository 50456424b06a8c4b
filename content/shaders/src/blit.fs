#version 330 core
#include <gbuffer.glsl>
#include <composite.glsl>
