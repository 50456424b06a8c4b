#version 330 core
// Glyph coverage from the atlas ("font", one channel read as grey) times "color", with
// premultiplied alpha to match the font's blending.

uniform sampler2D font;
uniform vec4 color;

in vec2 vUV;
out vec4 fragColour;

void main()
{
    float coverage = texture(font, vUV).r;
    fragColour = vec4(color.rgb * color.a, color.a) * coverage;
}
