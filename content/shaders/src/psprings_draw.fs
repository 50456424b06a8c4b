#version 330 core
// Springs drawn as lines in one colour.
uniform vec4 color;
out vec4 outColour;

void main()
{
    outColour = color;
}
