#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

// A glowing mesh: it shows its texture at full strength, lit or not.
uniform sampler2D diffuse;

void main()
{
    outDiffuseSpecular = encodeDiffuse(texture(diffuse, vUV).rgb, 0.0);
    outNormalDepth = encodeSelfLit(gl_FragCoord.z);
}
