#version 330 core
// Glyphs from the single-channel atlas, premultiplied for (One, OneMinusSrcAlpha). The
// atlas rows run top down as the glyphs were copied, so v is taken as it comes.
uniform sampler2D font;
uniform vec4 color;
in vec2 vUV;
out vec4 outColour;

void main()
{
    float coverage = texture(font, vUV).r * color.a;
    outColour = vec4(color.rgb * coverage, coverage);
}
