// Vertex stage of every full-screen pass: the unit quad ("POSITION" in [0, 1]^2) covers
// the target and uv runs over [0, 1]^2 with it. A program's whole vertex file is an
// include of this one.
#version 330 core

in vec2 POSITION;
out vec2 uv;

void main()
{
    uv = POSITION;
    gl_Position = vec4(POSITION * 2.0 - 1.0, 0.0, 1.0);
}
