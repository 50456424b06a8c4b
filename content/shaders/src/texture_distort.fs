#version 330 core
// A picture seen through moving water.
uniform sampler2D tex;
uniform float time;
uniform vec2 TexelSize;

in vec2 vUV;
out vec4 outColour;

void main()
{
    vec2 wobble = vec2(sin(vUV.y * 40.0 + time * 3.0), cos(vUV.x * 35.0 + time * 2.0)) * TexelSize * 4.0;
    outColour = texture(tex, vUV + wobble);
}
