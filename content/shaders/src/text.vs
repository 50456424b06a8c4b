#version 330 core
// Text quads: pixel positions through the caller's "ProjectionMatrix", atlas coordinates.

uniform mat4 ProjectionMatrix;

in vec2 POSITION;
in vec2 TEXCOORD;
out vec2 vUV;

void main()
{
    vUV = TEXCOORD;
    gl_Position = ProjectionMatrix * vec4(POSITION, 0.0, 1.0);
}
