#version 330 core
// A picture scaled by a colour: the overlay multiplies the frame by it.
uniform sampler2D tex;
uniform vec4 color;

in vec2 vUV;
out vec4 outColour;

void main()
{
    outColour = texture(tex, vUV) * color;
}
