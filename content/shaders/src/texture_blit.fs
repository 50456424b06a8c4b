#version 330 core
// A texture over the whole target, times "color" (the overlay's fade factor).

uniform sampler2D tex;
uniform vec4 color;

in vec2 vUV;
out vec4 fragColour;

void main()
{
    fragColour = texture(tex, vUV) * color;
}
