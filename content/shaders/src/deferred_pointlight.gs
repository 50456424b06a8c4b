#version 330 core
#include <light_geometry.glsl>

void main()
{
    sphere(lParams[0].x);
}
