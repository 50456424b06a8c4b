#version 330 core
// A self-lit grey surface (0.8), as the sky is written: no normal, only colour and depth.
#include <gbuffer.glsl>

layout(location = 0) out vec4 diffuseSpecular;
layout(location = 1) out vec4 normalDepth;

void main()
{
    diffuseSpecular = encodeDiffuse(vec3(0.8), 0.0);
    normalDepth = encodeSelfLit(gl_FragCoord.z);
}
