#version 330 core
// One point per texel of the capture; the grid coordinates are (column, row) / width.
in vec2 POSITION;
out vec2 vGrid;

void main()
{
    vGrid = POSITION;
    gl_Position = vec4(POSITION, 0.0, 1.0);
}
