#version 330 core
#include <gbuffer.glsl>

uniform samplerCube cubemap;
in vec3 vDirection;
layout(location = 0) out vec4 outDiffuseSpecular;
layout(location = 1) out vec4 outNormalDepth;

void main()
{
    outDiffuseSpecular = encodeDiffuse(texture(cubemap, normalize(vDirection)).rgb, 0.0);
    outNormalDepth = encodeSelfLit(gl_FragCoord.z);
}
