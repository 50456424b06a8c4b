#version 330 core
// Spring masses drawn as soft dots.
uniform sampler2D particle;
uniform vec4 color;
out vec4 outColour;

void main()
{
    outColour = texture(particle, gl_PointCoord) * color;
}
