#version 330 core
#include <gbuffer.glsl>
in vec3 POSITION;
uniform mat4 ModelViewProjectionMatrix;
out vec3 vDirection;

// The sky: looked up by the direction of its own vertices and pinned to the far plane.
void main()
{
    vDirection = POSITION;
    vec4 clip = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
    gl_Position = clip.xyww * vec4(1.0, 1.0, skyDepth, 1.0);
}
