#version 330 core
// A matte grey surface (colour 0.8, no specular) written through the G-buffer layout.
#include <gbuffer.glsl>

in vec3 eyeNormal;
layout(location = 0) out vec4 diffuseSpecular;
layout(location = 1) out vec4 normalDepth;

void main()
{
    diffuseSpecular = encodeDiffuse(vec3(0.8), 0.0);
    normalDepth = encodeNormalDepth(eyeNormal, gl_FragCoord.z);
}
