#version 330 core
// Glyph coverage from the atlas ("font", one channel read as grey) times "color", with
// premultiplied alpha to match the font's blending.

uniform sampler2D font;
uniform vec4 color;

in vec2 uv;
out vec4 fragColour;

void main()
{
    float coverage = texture(font, uv).r;
    fragColour = vec4(color.rgb * color.a, color.a) * coverage;
}
